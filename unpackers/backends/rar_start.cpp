#include "unpackers/backends/rar_start.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace unpack {

namespace {

constexpr std::size_t kChunk = 1 << 20;
// Bytes after a signature that its main header's check reads at most.
constexpr std::size_t kRoom = 4096;

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t Crc32(const unsigned char* p, std::size_t n) {
  return static_cast<std::uint32_t>(crc32(0, p, static_cast<uInt>(n)));
}

// The version of the signature at h, and with checked set, whether the
// main header after it passes its CRC; the solid flag from that header.
RarVersion Signature(const unsigned char* h, std::size_t n, bool checked, bool& solid) {
  if (n >= 7 && std::memcmp(h, "Rar!\x1A\x07\x00", 7) == 0) {
    if (n < 20 || h[9] != 0x73) return checked ? RarVersion::kNone : RarVersion::kRar4;
    std::size_t size = U16(h + 12);
    bool good = size >= 13 && 7 + size <= n && (Crc32(h + 9, size - 2) & 0xFFFF) == U16(h + 7);
    if (checked && !good) return RarVersion::kNone;
    solid = good && (U16(h + 10) & 0x08);
    return RarVersion::kRar4;
  }
  if (n >= 8 && std::memcmp(h, "Rar!\x1A\x07\x01\x00", 8) == 0) {
    const unsigned char* end = h + n;
    const unsigned char* p = h + 12;
    std::uint64_t size = 0, type = 0, flags = 0, skip = 0, archiveFlags = 0;
    bool good = n >= 16 && RarVint(p, end, size) && size >= 3 && size <= static_cast<std::uint64_t>(end - p) &&
                Crc32(h + 12, p + size - (h + 12)) == U32(h + 8);
    const unsigned char* headerEnd = good ? p + size : p;
    good = good && RarVint(p, headerEnd, type) && type == 1 && RarVint(p, headerEnd, flags) &&
           (!(flags & 1) || RarVint(p, headerEnd, skip)) && (!(flags & 2) || RarVint(p, headerEnd, skip)) &&
           RarVint(p, headerEnd, archiveFlags);
    if (checked && !good) return RarVersion::kNone;
    solid = good && (archiveFlags & 0x04);
    return RarVersion::kRar5;
  }
  return RarVersion::kNone;
}

}  // namespace

bool RarVint(const unsigned char*& p, const unsigned char* end, std::uint64_t& value) {
  value = 0;
  for (int shift = 0; p < end && shift < 64; shift += 7) {
    unsigned char b = *p++;
    value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

RarStart FindRarStart(DosStream& file) {
  RarStart found;
  // No more memory than the file can fill.
  std::uint64_t size = file.Size();
  std::vector<unsigned char> buf(size < kChunk + kRoom ? static_cast<std::size_t>(size) + 8 : kChunk + kRoom);
  // A signature at the very start is taken as it is: a damaged main header
  // is then reported by the reader.
  std::size_t n = file.ReadAt(0, buf.data(), buf.size() < kRoom ? buf.size() : kRoom);
  found.version = Signature(buf.data(), n, false, found.solid);
  if (found.version != RarVersion::kNone) return found;
  for (std::uint64_t at = 0; at < kRarSearchBytes; at += kChunk) {
    n = file.ReadAt(at, buf.data(), buf.size());
    if (n < 8) break;
    std::size_t last = n > kChunk ? kChunk : n;
    for (std::size_t i = 0; i < last;) {
      const void* hit = std::memchr(buf.data() + i, 'R', last - i);
      if (!hit) break;
      i = static_cast<const unsigned char*>(hit) - buf.data();
      found.version = Signature(buf.data() + i, n - i, true, found.solid);
      if (found.version != RarVersion::kNone) {
        found.offset = at + i;
        return found;
      }
      ++i;
    }
    if (n < buf.size()) break;
  }
  return RarStart();
}

}  // namespace unpack
