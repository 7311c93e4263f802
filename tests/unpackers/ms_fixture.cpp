#include "tests/unpackers/ms_fixture.h"

#include <cstdint>
#include <vector>
#include "tests/support/le_bytes.h"

namespace {

using testbytes::PutLe16;
using testbytes::PutLe32;

}  // namespace

std::string MsLzss(const std::string& data, unsigned start) {
  std::vector<unsigned char> window(4096, ' ');
  unsigned pos = start;
  std::string out, group;
  unsigned flags = 0, count = 0;
  auto flush = [&] {
    out += static_cast<char>(flags);
    out += group;
    group.clear();
    flags = count = 0;
  };
  for (std::size_t i = 0; i < data.size();) {
    // The longest match, as the decoder will copy it: byte by byte, so a
    // match may run into the bytes it writes itself.
    unsigned bestLen = 0, bestAt = 0;
    const std::size_t most = std::min<std::size_t>(18, data.size() - i);
    for (unsigned at = 0; at < 4096 && most >= 3; ++at) {
      if (window[at] != static_cast<unsigned char>(data[i])) continue;
      unsigned len = 0;
      while (len < most) {
        unsigned from = (at + len) & 4095;
        unsigned ahead = (from - pos) & 4095;  // a byte this match writes
        unsigned char b = ahead < len ? static_cast<unsigned char>(data[i + ahead]) : window[from];
        if (b != static_cast<unsigned char>(data[i + len])) break;
        ++len;
      }
      if (len > bestLen) {
        bestLen = len;
        bestAt = at;
      }
    }
    if (bestLen >= 3) {
      group += static_cast<char>(bestAt & 0xFF);
      group += static_cast<char>(((bestAt >> 4) & 0xF0) | (bestLen - 3));
    } else {
      bestLen = 1;
      flags |= 1u << count;
      group += data[i];
    }
    for (unsigned k = 0; k < bestLen; ++k) {
      window[pos] = static_cast<unsigned char>(data[i + k]);
      pos = (pos + 1) & 4095;
    }
    i += bestLen;
    if (++count == 8) flush();
  }
  if (count) flush();
  return out;
}

std::string Szdd(const std::string& data, char missing) {
  std::string out("SZDD\x88\xF0\x27\x33", 8);
  out += 'A';
  out += missing;
  PutLe32(out, static_cast<std::uint32_t>(data.size()));
  return out + MsLzss(data, 4096 - 16);
}

std::string Kwaj(const std::string& data, int method, const std::string& name, const std::string& ext) {
  std::string optional;
  unsigned flags = 0x01;
  PutLe32(optional, static_cast<std::uint32_t>(data.size()));
  if (!name.empty()) {
    flags |= 0x08;
    optional += name + '\0';
  }
  if (!ext.empty()) {
    flags |= 0x10;
    optional += ext + '\0';
  }
  std::string body;
  if (method == 0) body = data;
  if (method == 1)
    for (char c : data) body += static_cast<char>(c ^ 0xFF);
  if (method == 2) body = MsLzss(data, 4096 - 18);
  std::string out("KWAJ\x88\xF0\x27\xD1", 8);
  PutLe16(out, static_cast<unsigned>(method));
  PutLe16(out, static_cast<unsigned>(14 + optional.size()));
  PutLe16(out, flags);
  return out + optional + body;
}
