#include "tests/unpackers/lzs_fixture.h"
#include "tests/support/le_bytes.h"

namespace {

using testbytes::PutLe16;
using testbytes::PutLe32;

}  // namespace

std::uint16_t LhaCrc16(const std::string& bytes) {
  std::uint16_t crc = 0;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k)
      crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
  }
  return crc;
}

std::string StoredLevel2(const std::string& name, const std::string& data, const std::vector<LhaExtra>& extras,
                         char os) {
  std::string ext;
  std::vector<LhaExtra> all{{0x01, name}};
  all.insert(all.end(), extras.begin(), extras.end());
  std::string h = "-lh0-";
  PutLe32(h, static_cast<std::uint32_t>(data.size()));
  PutLe32(h, static_cast<std::uint32_t>(data.size()));
  PutLe32(h, 1262304000);  // Unix time
  h += static_cast<char>(0x20);
  h += static_cast<char>(2);  // header level 2
  PutLe16(h, LhaCrc16(data));
  h += os;
  // Each extended header: its size (type, data and the next size) first.
  PutLe16(h, static_cast<std::uint32_t>(all[0].data.size() + 3));
  for (std::size_t i = 0; i < all.size(); ++i) {
    h += static_cast<char>(all[i].type);
    h += all[i].data;
    PutLe16(h, i + 1 < all.size() ? static_cast<std::uint32_t>(all[i + 1].data.size() + 3) : 0);
  }
  std::string out;
  PutLe16(out, static_cast<std::uint32_t>(h.size() + 2));
  return out + h + data + '\0';
}

std::string StoredLzs(const std::map<std::string, std::string>& files, std::uint16_t dosDate, std::uint16_t dosTime) {
  std::string out;
  for (const auto& [name, data] : files) {
    std::string stored = name;
    for (char& c : stored)
      if (c == '/') c = '\\';
    // From the method to the CRC: what the size byte counts and the checksum sums.
    std::string h = "-lz4-";
    PutLe32(h, static_cast<std::uint32_t>(data.size()));
    PutLe32(h, static_cast<std::uint32_t>(data.size()));
    PutLe16(h, dosTime);
    PutLe16(h, dosDate);
    h += static_cast<char>(0x20);  // attributes: archive
    h += '\0';                     // header level 0
    h += static_cast<char>(stored.size());
    h += stored;
    PutLe16(h, LhaCrc16(data));
    unsigned sum = 0;
    for (unsigned char c : h) sum += c;
    out += static_cast<char>(h.size());
    out += static_cast<char>(sum & 0xFF);
    out += h + data;
  }
  out += '\0';
  return out;
}
