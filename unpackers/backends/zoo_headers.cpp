#include "unpackers/backends/zoo_headers.h"

#include <map>

namespace unpack {

namespace {

constexpr std::uint32_t kTag = 0xFDC4A7DC;
constexpr std::size_t kArchiveHeader = 34;  // text, tag, start, minus, version
constexpr std::size_t kEntryFixed = 51;     // every entry type
constexpr std::size_t kEntryLong = 56;      // type 2: variable length, zone, entry CRC
// No archive holds more entries than its bytes can: 51 bytes each.
constexpr std::size_t kEntryMinimum = kEntryFixed;

std::uint32_t Le16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t Le32(const unsigned char* p) { return Le16(p) | Le16(p + 2) << 16; }

// Bytes up to the first NUL.
std::string Text(const unsigned char* p, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n && p[i]; ++i) s += static_cast<char>(p[i]);
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// The stored directory and name joined; "\" becomes "/", a drive is dropped.
std::string FullName(std::string dir, const std::string& name) {
  for (char& c : dir)
    if (c == '\\') c = '/';
  if (dir.size() >= 2 && dir[1] == ':') dir.erase(0, 2);
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  std::string full = dir.empty() ? name : dir + "/" + name;
  for (char& c : full)
    if (c == '\\') c = '/';
  return full;
}

bool Fail(std::string& error, const char* why) {
  error = why;
  return false;
}

}  // namespace

namespace {

// Of several generations of a name only the last one stored counts.
void KeepLatest(const std::vector<ZooEntry>& all, std::vector<ZooEntry>& entries) {
  std::map<std::string, std::size_t> latest;
  for (std::size_t i = 0; i < all.size(); ++i) latest[Upper(all[i].name)] = i;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (latest[Upper(all[i].name)] == i) entries.push_back(all[i]);
}

bool Walk(DosStream& file, std::vector<ZooEntry>& all, std::string& error, bool& notZoo) {
  notZoo = true;
  const std::uint64_t size = file.Size();
  unsigned char h[kArchiveHeader];
  if (file.ReadAt(0, h, sizeof h) != sizeof h || Le32(h + 20) != kTag) return Fail(error, "no ZOO header");
  const std::uint32_t start = Le32(h + 24), minus = Le32(h + 28);
  if (static_cast<std::uint32_t>(start + minus) != 0) return Fail(error, "no ZOO header");
  notZoo = false;

  std::uint64_t at = start;
  for (std::size_t count = 0;; ++count) {
    if (count > size / kEntryMinimum) return Fail(error, "directory entries loop");
    unsigned char e[kEntryLong];
    std::size_t got = file.ReadAt(at, e, kEntryLong);
    if (got < kEntryFixed || Le32(e) != kTag) return Fail(error, "bad directory entry");
    const std::uint8_t type = e[4];
    const std::uint32_t next = Le32(e + 6);
    if (next == 0) break;  // the entry that ends the chain
    if (type != 1 && type != 2) return Fail(error, "unknown directory entry type");
    // Entries only ever point forward: a pointer back would loop.
    if (next <= at || next >= size) return Fail(error, "bad directory entry chain");
    ZooEntry z;
    z.method = e[5];
    z.offset = Le32(e + 10);
    z.date = static_cast<std::uint16_t>(Le16(e + 14));
    z.time = static_cast<std::uint16_t>(Le16(e + 16));
    z.crc = static_cast<std::uint16_t>(Le16(e + 18));
    z.size = Le32(e + 20);
    z.packed = Le32(e + 24);
    const bool deleted = e[30] == 1;
    std::string shortName = Text(e + 38, 13), longName, dir;
    if (type == 2) {
      if (got < kEntryLong) return Fail(error, "bad directory entry");
      const std::uint32_t varLength = Le16(e + 51);
      if (varLength > 0 && at + kEntryLong + varLength > size) return Fail(error, "bad directory entry");
      std::vector<unsigned char> v(varLength);
      if (varLength && file.ReadAt(at + kEntryLong, v.data(), varLength) != varLength)
        return Fail(error, "bad directory entry");
      std::size_t k = 0;
      if (varLength >= 2) {
        const std::size_t nameLength = v[0], dirLength = v[1];
        k = 2;
        if (k + nameLength + dirLength > varLength) return Fail(error, "bad directory entry");
        longName = Text(v.data() + k, nameLength);
        k += nameLength;
        dir = Text(v.data() + k, dirLength);
        k += dirLength;
        // system (2), attributes (3), generation flag (1), generation (2)
        if (k + 8 <= varLength) z.version = static_cast<std::uint16_t>(Le16(v.data() + k + 6));
      }
    }
    if (z.offset > size || z.packed > size - z.offset) return Fail(error, "member data beyond the end of the archive");
    z.name = FullName(dir, longName.empty() ? shortName : longName);
    if (!deleted) all.push_back(z);
    at = next;
  }
  return true;
}

}  // namespace

bool ReadZooDirectory(DosStream& file, std::vector<ZooEntry>& entries, std::string& error, bool& notZoo) {
  entries.clear();
  std::vector<ZooEntry> all;
  const bool intact = Walk(file, all, error, notZoo);
  KeepLatest(all, entries);
  return intact;
}

}  // namespace unpack
