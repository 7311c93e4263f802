#include "unpackers/backends/zip_directory.h"

#include <algorithm>
#include <cstring>

namespace unpack {

namespace {

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const unsigned char* p) { return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }

constexpr std::uint64_t kLargestDirectory = 64u << 20;

// Where the directory lies: its size and offset as the end records say.
struct DirectorySpan {
  std::uint64_t size = 0, offset = 0;
  std::uint64_t end = 0;  // file offset of the record that follows it
};

// Format notes: the end record (PK 5 6, at least 22 bytes) lies in the last
// 64 KB + 22 bytes, its directory size at 12 and offset at 16. When those
// are all ones a ZIP64 locator (PK 6 7) 20 bytes before it gives the ZIP64
// end record (PK 6 6) with size at 40 and offset at 48.
bool FindDirectory(DosStream& file, DirectorySpan& span) {
  std::uint64_t fileSize = file.Size();
  std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, 65557));
  std::vector<unsigned char> end(tail);
  if (tail < 22 || file.ReadAt(fileSize - tail, end.data(), tail) != tail) return false;
  std::size_t at = tail - 22;
  while (at > 0 && std::memcmp(&end[at], "PK\x05\x06", 4) != 0) --at;
  if (std::memcmp(&end[at], "PK\x05\x06", 4) != 0) return false;
  span.size = U32(&end[at + 12]);
  span.offset = U32(&end[at + 16]);
  span.end = fileSize - tail + at;
  if ((span.size == 0xFFFFFFFFu || span.offset == 0xFFFFFFFFu) && at >= 20 &&
      std::memcmp(&end[at - 20], "PK\x06\x07", 4) == 0) {
    unsigned char record[56];
    std::uint64_t where = U64(&end[at - 20 + 8]);
    if (file.ReadAt(where, record, sizeof record) != sizeof record || std::memcmp(record, "PK\x06\x06", 4) != 0)
      return false;
    span.size = U64(record + 40);
    span.offset = U64(record + 48);
    span.end = where;
  }
  return span.size <= kLargestDirectory && span.size <= span.end;
}

// Format notes: a ZIP64 extra field (tag 1) holds, in this order and only
// for those whose 32-bit field is all ones: unpacked size, packed size,
// local header offset. An AES entry's field 0x9901 names the real method at
// its offset 5.
void ReadExtraFields(const unsigned char* x, std::size_t length, ZipEntry& e) {
  for (std::size_t at = 0; at + 4 <= length;) {
    std::uint32_t tag = U16(x + at), size = U16(x + at + 2);
    if (at + 4 + size > length) break;
    const unsigned char* field = x + at + 4;
    if (tag == 0x0001) {
      std::size_t p = 0;
      for (std::uint64_t* value : {&e.size, &e.packed, &e.localHeader})
        if (*value == 0xFFFFFFFFu && p + 8 <= size) {
          *value = U64(field + p);
          p += 8;
        }
    } else if (tag == 0x9901 && size >= 7) {
      e.method = static_cast<std::uint16_t>(U16(field + 5));
    }
    at += 4 + size;
  }
}

}  // namespace

const char* ZipMethodName(std::uint16_t method) {
  switch (method) {
    case 0: return "Stored";
    case 1: return "Shrunk";
    case 6: return "Imploded";
    case 8: return "Deflated";
    case 9: return "Deflat64";
    case 12: return "BZip2";
    case 14: return "LZMA";
    case 99: return "AES";
    default: return method >= 2 && method <= 5 ? "Reduced" : "Unknown";
  }
}

// Format notes: each directory entry (PK 1 2, 46 bytes and its name, extra
// field and comment) has flags at 8, method at 10, time at 12, CRC at 16,
// packed size at 20, unpacked size at 24, name, extra and comment lengths at
// 28, 30, 32 and the local header's offset at 42.
void ZipDirectory::Read(DosStream& file) {
  entries_.clear();
  DirectorySpan span;
  if (!FindDirectory(file, span)) return;
  std::vector<unsigned char> dir(static_cast<std::size_t>(span.size));
  // Data before the archive (a self-extractor) moves every offset: the
  // directory then ends where the end record starts.
  std::uint64_t shift = 0;
  unsigned char sig[4];
  if (file.ReadAt(span.offset, sig, 4) != 4 || std::memcmp(sig, "PK\x01\x02", 4) != 0) {
    std::uint64_t start = span.end - span.size;
    if (start < span.offset) return;
    shift = start - span.offset;
  }
  if (file.ReadAt(span.offset + shift, dir.data(), dir.size()) != dir.size()) return;
  for (std::size_t p = 0; p + 46 <= dir.size() && std::memcmp(&dir[p], "PK\x01\x02", 4) == 0;) {
    const unsigned char* h = &dir[p];
    std::size_t nameLen = U16(h + 28), extra = U16(h + 30), comment = U16(h + 32);
    if (p + 46 + nameLen + extra > dir.size()) break;
    ZipEntry e;
    e.name.assign(reinterpret_cast<const char*>(h + 46), nameLen);
    e.flags = static_cast<std::uint16_t>(U16(h + 8));
    e.method = static_cast<std::uint16_t>(U16(h + 10));
    e.time = static_cast<std::uint16_t>(U16(h + 12));
    e.crc = U32(h + 16);
    e.packed = U32(h + 20);
    e.size = U32(h + 24);
    e.localHeader = U32(h + 42);
    ReadExtraFields(h + 46 + nameLen, extra, e);
    e.localHeader += shift;
    entries_.push_back(e);
    p += 46 + nameLen + extra + comment;
  }
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const ZipEntry& a, const ZipEntry& b) { return a.localHeader < b.localHeader; });
}

const ZipEntry* ZipDirectory::Fill(Member& member) {
  for (ZipEntry& e : entries_) {
    if (e.used) continue;
    const std::string& name = e.name;  // a directory's libarchive name may lack its "/"
    if (name == member.name || name == member.name + "/") {
      e.used = true;
      member.packed = e.packed;
      member.method = ZipMethodName(e.method);
      return &e;
    }
  }
  return nullptr;
}

}  // namespace unpack
