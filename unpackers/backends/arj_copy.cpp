#include "unpackers/backends/arj_copy.h"

#include <zlib.h>

#include <vector>

#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/tool_output.h"

namespace unpack {

namespace {

constexpr std::uint8_t kPathSym = 0x10;  // file flag: the name's separators were converted
constexpr std::uint8_t kUnixHost = 2;
constexpr std::size_t kFixedPart = 30;  // the basic header's fields before the optional ones

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void Put16(std::vector<unsigned char>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void Append32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The member's header in the copy: the fields of the original up to its
// optional part (sizes, CRC, date, the position of a piece), then the
// number as name, an empty comment, the header CRC and no extended header.
// Empty when the original is not one arj would read.
std::vector<unsigned char> CopyHeader(DosStream& f, const ArjRecord& r) {
  unsigned char id[4];
  if (f.ReadAt(r.headerAt, id, 4) != 4) return {};
  std::size_t size = U16(id + 2);
  std::vector<unsigned char> basic(size);
  if (f.ReadAt(r.headerAt + 4, basic.data(), size) != size) return {};
  std::size_t fixed = basic[0];
  if (fixed < kFixedPart || fixed > size) return {};
  basic.resize(fixed);
  basic[4] &= static_cast<unsigned char>(~kPathSym);
  Put16(basic, 24, 0);                                       // where the name part starts
  Put16(basic, 26, basic[3] == kUnixHost ? 0100644 : 0x20);  // a plain readable file
  std::string name = ArjCopyName(r.member);
  basic.insert(basic.end(), name.begin(), name.end());
  basic.push_back(0);
  basic.push_back(0);
  std::vector<unsigned char> out = {0x60, 0xEA, 0, 0};
  Put16(out, 2, static_cast<std::uint16_t>(basic.size()));
  out.insert(out.end(), basic.begin(), basic.end());
  Append32(out, static_cast<std::uint32_t>(crc32(0, basic.data(), static_cast<uInt>(basic.size()))));
  out.push_back(0);
  out.push_back(0);
  return out;
}

}  // namespace

std::string ArjCopyName(std::size_t member) { return std::to_string(member); }

std::uint64_t ArjCopySize(const ArjArchive& a) {
  std::uint64_t total = 0;
  for (std::size_t v = 0; v < a.volumes.size(); ++v) total += a.mainEnd[v] - a.mainAt[v] + 4;
  for (const ArjRecord& r : a.records) total += r.dataAt - r.headerAt + r.packed + 16;
  return total;
}

bool WriteArjCopy(const ArjArchive& a, const std::string& dir, std::string& first, bool& full) {
  full = false;
  first = dir + "\\COPY.ARJ";
  std::string name = first;
  std::size_t next = 0;
  for (std::size_t v = 0; v < a.volumes.size(); ++v, name = NextArjVolume(name)) {
    DosStream f;
    InputCopy out;
    if (f.Open(a.volumes[v]) || !out.Create(name)) return false;
    bool ok = out.PutFrom(f, a.mainAt[v], a.mainEnd[v] - a.mainAt[v]);
    for (; ok && next < a.records.size() && a.records[next].volume == v; ++next) {
      const ArjRecord& r = a.records[next];
      std::vector<unsigned char> header = CopyHeader(f, r);
      if (header.empty()) continue;  // its member's file will be missing: damaged
      ok = out.Put(header.data(), header.size()) && out.PutFrom(f, r.dataAt, r.packed);
    }
    static const unsigned char kEnd[4] = {0x60, 0xEA, 0, 0};
    ok = ok && out.Put(kEnd, sizeof kEnd);
    full = out.Short();
    if (!out.Close() || !ok) return false;
  }
  return true;
}

}  // namespace unpack
