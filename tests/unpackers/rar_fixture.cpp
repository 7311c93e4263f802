#include "tests/unpackers/rar_fixture.h"
#include "tests/support/le_bytes.h"

namespace {

using testbytes::PutLe16;
using testbytes::PutLe32;

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A block: its header CRC (low 16 bits of the CRC-32 of what follows it)
// in front of type, flags, size and the rest of the header.
std::string Block(std::uint8_t type, std::uint16_t flags, const std::string& rest) {
  std::string h;
  h += static_cast<char>(type);
  PutLe16(h, flags);
  PutLe16(h, static_cast<std::uint32_t>(2 + 1 + 2 + 2 + rest.size()));
  h += rest;
  std::string out;
  PutLe16(out, Crc32(h) & 0xFFFF);
  return out + h;
}

void Vint(std::string& s, std::uint64_t v) {
  do {
    std::uint8_t b = v & 0x7F;
    v >>= 7;
    s += static_cast<char>(b | (v ? 0x80 : 0));
  } while (v);
}

// A RAR 5 header: CRC-32 of the size field and the header, the size, the
// header itself.
std::string Header5(const std::string& body) {
  std::string size;
  Vint(size, body.size());
  std::string out;
  PutLe32(out, Crc32(size + body));
  return out + size + body;
}

}  // namespace

std::string Rar5Start(std::uint64_t archiveFlags) {
  std::string main;
  Vint(main, 1);  // main archive header
  Vint(main, 0);  // no extra area
  Vint(main, archiveFlags);
  if (archiveFlags & 2) Vint(main, 0);  // volume number
  return std::string("Rar!\x1A\x07\x01\x00", 8) + Header5(main);
}

std::string StoredRar5(const std::map<std::string, std::string>& files, std::uint64_t archiveFlags, bool splitLast) {
  std::string out = Rar5Start(archiveFlags);
  std::size_t left = files.size();
  for (const auto& [name, data] : files) {
    bool split = splitLast && --left == 0;
    std::string h;
    Vint(h, 2);                          // file header
    Vint(h, 0x02 | (split ? 0x10 : 0));  // a data area; it goes on in the next volume
    Vint(h, data.size());                // data size
    Vint(h, 0x02 | 0x04);                // mtime and CRC-32 present
    Vint(h, data.size());                // unpacked size
    Vint(h, 0x20);                       // attributes: archive
    PutLe32(h, 1262304000);              // mtime (Unix time)
    PutLe32(h, Crc32(data));
    Vint(h, 0);  // version 0, stored
    Vint(h, 0);  // host: Windows
    Vint(h, name.size());
    h += name;
    out += Header5(h) + data;
  }
  std::string end;
  Vint(end, 5);  // end of archive
  Vint(end, 0);
  Vint(end, splitLast ? 1 : 0);  // the archive goes on in a next volume
  return out + Header5(end);
}

namespace {

// The Unicode form of a name packed as RAR 2.x/3.x do: a high byte, then
// per four characters a byte of 2-bit codes: 0 a low byte alone, 1 a low
// byte under the high byte, 2 both bytes, 3 a run taken from the DOS form.
std::string PackedUnicode(const std::u16string& name, const std::string& dos) {
  unsigned high = 0;
  for (char16_t c : name)
    if (c >> 8) {
      high = c >> 8;
      break;
    }
  std::string out(1, static_cast<char>(high));
  std::vector<std::pair<int, std::string>> codes;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t run = 0;
    while (i + run < name.size() && i + run < dos.size() && run < 129 &&
           name[i + run] == static_cast<unsigned char>(dos[i + run]))
      ++run;
    if (run >= 3) {
      codes.push_back({3, std::string(1, static_cast<char>(run - 2))});
      i += run;
      continue;
    }
    char16_t c = name[i++];
    if ((c >> 8) == 0) codes.push_back({0, std::string(1, static_cast<char>(c))});
    else if ((c >> 8) == high) codes.push_back({1, std::string(1, static_cast<char>(c & 0xFF))});
    else codes.push_back({2, std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)}});
  }
  for (std::size_t g = 0; g < codes.size(); g += 4) {
    unsigned flags = 0;
    std::string bytes;
    for (std::size_t k = 0; k < 4 && g + k < codes.size(); ++k) {
      flags |= codes[g + k].first << (6 - 2 * k);
      bytes += codes[g + k].second;
    }
    out += static_cast<char>(flags);
    out += bytes;
  }
  return out;
}

}  // namespace

std::string StoredRar4(const std::vector<Rar4Member>& members, std::uint16_t mainFlags, std::uint16_t fileFlags) {
  std::string out("Rar!\x1A\x07\x00", 7);
  out += Block(0x73, mainFlags, std::string(6, '\0'));  // main header: two reserved fields
  for (const Rar4Member& m : members) {
    std::string stored = m.name;
    for (char& c : stored)
      if (c == '/') c = '\\';
    std::uint16_t flags = 0x8000 | fileFlags;
    if (!m.unicode.empty()) {
      stored += '\0' + PackedUnicode(m.unicode, m.name);
      flags |= 0x200;
    }
    std::string rest;
    PutLe32(rest, static_cast<std::uint32_t>(m.data.size()));  // packed size
    PutLe32(rest, static_cast<std::uint32_t>(m.data.size()));  // unpacked size
    rest += '\0';                                              // host: MS-DOS
    PutLe32(rest, Crc32(m.data));
    PutLe32(rest, (0x2821u << 16) | 0x6000);
    rest += static_cast<char>(20);    // version needed: 2.0
    rest += static_cast<char>(0x30);  // method: store
    PutLe16(rest, static_cast<std::uint32_t>(stored.size()));
    PutLe32(rest, 0x20);  // attributes: archive
    rest += stored;
    out += Block(0x74, flags, rest) + m.data;
  }
  out += Block(0x7B, 0x4000, "");
  return out;
}

std::string StoredRar(const std::map<std::string, std::string>& files, std::uint16_t dosDate, std::uint16_t dosTime) {
  std::string out("Rar!\x1A\x07\x00", 7);
  out += Block(0x73, 0, std::string(6, '\0'));  // main header: two reserved fields
  for (const auto& [name, data] : files) {
    std::string stored = name;
    for (char& c : stored)
      if (c == '/') c = '\\';
    std::string rest;
    PutLe32(rest, static_cast<std::uint32_t>(data.size()));  // packed size
    PutLe32(rest, static_cast<std::uint32_t>(data.size()));  // unpacked size
    rest += '\0';                                            // host: MS-DOS
    PutLe32(rest, Crc32(data));
    PutLe32(rest, (static_cast<std::uint32_t>(dosDate) << 16) | dosTime);
    rest += static_cast<char>(20);    // version needed: 2.0
    rest += static_cast<char>(0x30);  // method: store
    PutLe16(rest, static_cast<std::uint32_t>(stored.size()));
    PutLe32(rest, 0x20);  // attributes: archive
    rest += stored;
    out += Block(0x74, 0x8000, rest) + data;
  }
  out += Block(0x7B, 0x4000, "");
  return out;
}
