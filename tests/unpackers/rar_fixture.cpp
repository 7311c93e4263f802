#include "tests/unpackers/rar_fixture.h"

namespace {

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A block: its header CRC (low 16 bits of the CRC-32 of what follows it)
// in front of type, flags, size and the rest of the header.
std::string Block(std::uint8_t type, std::uint16_t flags, const std::string& rest) {
  std::string h;
  h += static_cast<char>(type);
  Put16(h, flags);
  Put16(h, static_cast<std::uint32_t>(2 + 1 + 2 + 2 + rest.size()));
  h += rest;
  std::string out;
  Put16(out, Crc32(h) & 0xFFFF);
  return out + h;
}

}  // namespace

std::string StoredRar(const std::map<std::string, std::string>& files, std::uint16_t dosDate, std::uint16_t dosTime) {
  std::string out("Rar!\x1A\x07\x00", 7);
  out += Block(0x73, 0, std::string(6, '\0'));  // main header: two reserved fields
  for (const auto& [name, data] : files) {
    std::string stored = name;
    for (char& c : stored)
      if (c == '/') c = '\\';
    std::string rest;
    Put32(rest, static_cast<std::uint32_t>(data.size()));  // packed size
    Put32(rest, static_cast<std::uint32_t>(data.size()));  // unpacked size
    rest += '\0';                                          // host: MS-DOS
    Put32(rest, Crc32(data));
    Put32(rest, (static_cast<std::uint32_t>(dosDate) << 16) | dosTime);
    rest += static_cast<char>(20);    // version needed: 2.0
    rest += static_cast<char>(0x30);  // method: store
    Put16(rest, static_cast<std::uint32_t>(stored.size()));
    Put32(rest, 0x20);  // attributes: archive
    rest += stored;
    out += Block(0x74, 0x8000, rest) + data;
  }
  out += Block(0x7B, 0x4000, "");
  return out;
}
