#include "tests/unpackers/arc_fixture.h"
#include "tests/support/le_bytes.h"

namespace {

using testbytes::PutLe16;
using testbytes::PutLe32;

// Method 3: a run of 3 or more equal bytes becomes byte, 90h, count.
std::string Packed(const std::string& data) {
  std::string out;
  for (std::size_t i = 0; i < data.size();) {
    std::size_t n = 1;
    while (i + n < data.size() && data[i + n] == data[i] && n < 255) ++n;
    if (static_cast<unsigned char>(data[i]) == 0x90) {
      out += '\x90';
      out += '\x00';
      n = 1;
    } else if (n >= 3) {
      out += data[i];
      out += '\x90';
      out += static_cast<char>(n);
    } else {
      out += data[i];
      n = 1;
    }
    i += n;
  }
  return out;
}

}  // namespace

std::uint16_t ArcCrc(const std::string& data) {
  std::uint16_t crc = 0;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

std::string BuildArc(const std::vector<ArcRecord>& records, std::uint16_t dosDate, std::uint16_t dosTime) {
  std::string a;
  for (const ArcRecord& r : records) {
    std::string body = r.method == 3 ? Packed(r.data) : r.data;
    a += '\x1A';
    a += static_cast<char>(r.method);
    std::string name = r.name.substr(0, 12);
    name.resize(13 - r.nameTail.size(), '\0');
    a += name + r.nameTail;
    PutLe32(a, static_cast<std::uint32_t>(body.size()));
    PutLe16(a, dosDate);
    PutLe16(a, dosTime);
    PutLe16(a, r.method == 20 ? 0 : ArcCrc(r.data));
    PutLe32(a, static_cast<std::uint32_t>(r.data.size()));
    a += body;
  }
  a += '\x1A';
  a += '\x00';
  return a;
}

std::string PakArchive(const std::vector<std::pair<std::string, std::string>>& members) {
  std::vector<ArcRecord> records = {{"pak.inf", 10, "", std::string("\x14\x15\x13", 3)}};
  for (const auto& [name, bytes] : members) records.push_back({name, 2, bytes, ""});
  return BuildArc(records);
}
