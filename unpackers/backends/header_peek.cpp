#include "unpackers/backends/header_peek.h"

#include <algorithm>
#include <cstring>

namespace unpack {

namespace {

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

const char* ZipMethod(std::uint32_t code) {
  switch (code) {
    case 0: return "Stored";
    case 1: return "Shrunk";
    case 6: return "Imploded";
    case 8: return "Deflated";
    case 9: return "Deflat64";
    case 12: return "BZip2";
    case 14: return "LZMA";
    case 99: return "AES";
    default: return code >= 2 && code <= 5 ? "Reduced" : "Unknown";
  }
}

// RAR 1.5-4 file block: CRC, type 74h, flags, header size, packed size.
void PeekRar(const unsigned char* h, std::size_t n, Member& m) {
  if (n < 26 || h[2] != 0x74) return;
  std::uint64_t packed = U32(h + 7);
  if ((U16(h + 3) & 0x100) && n >= 36) packed |= static_cast<std::uint64_t>(U32(h + 32)) << 32;
  m.packed = packed;
  m.crc = U32(h + 16);
  m.hasCrc = !(U16(h + 3) & 0x04);  // not for the encrypted ones
  static const char* kMethods[] = {"Stored", "Fastest", "Fast", "Normal", "Good", "Best"};
  unsigned method = h[25];
  m.method = method >= 0x30 && method <= 0x35 ? kMethods[method - 0x30] : "Unknown";
}

}  // namespace

void ZipDirectory::Read(DosStream& file) {
  entries_.clear();
  std::uint64_t size = file.Size();
  std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(size, 65557));
  std::vector<unsigned char> end(tail);
  if (tail < 22 || file.ReadAt(size - tail, end.data(), tail) != tail) return;
  std::size_t at = tail - 22;
  while (at > 0 && std::memcmp(&end[at], "PK\x05\x06", 4) != 0) --at;
  if (std::memcmp(&end[at], "PK\x05\x06", 4) != 0) return;
  std::uint32_t dirSize = U32(&end[at + 12]), dirOffset = U32(&end[at + 16]);
  if (dirSize == 0xFFFFFFFFu || dirOffset == 0xFFFFFFFFu || dirSize > (64u << 20)) return;
  std::vector<unsigned char> dir(dirSize);
  if (file.ReadAt(dirOffset, dir.data(), dirSize) != dirSize) return;
  for (std::size_t p = 0; p + 46 <= dir.size() && std::memcmp(&dir[p], "PK\x01\x02", 4) == 0;) {
    std::size_t nameLen = U16(&dir[p + 28]), extra = U16(&dir[p + 30]), comment = U16(&dir[p + 32]);
    if (p + 46 + nameLen > dir.size()) break;
    Entry e{std::string(reinterpret_cast<const char*>(&dir[p + 46]), nameLen), U32(&dir[p + 20]), U16(&dir[p + 10])};
    // An AES entry names its real method in its 0x9901 extra field.
    for (std::size_t x = p + 46 + nameLen; x + 4 <= p + 46 + nameLen + extra && x + 4 <= dir.size();) {
      std::size_t len = U16(&dir[x + 2]);
      if (U16(&dir[x]) == 0x9901 && len >= 7 && x + 4 + len <= dir.size()) e.method = U16(&dir[x + 9]);
      x += 4 + len;
    }
    entries_.push_back(e);
    p += 46 + nameLen + extra + comment;
  }
}

void ZipDirectory::Fill(Member& member) {
  for (Entry& e : entries_) {
    if (e.used) continue;
    std::string name = e.name;
    if (name == member.name || name == member.name + "/" || (!name.empty() && name.back() == '/' && name.substr(0, name.size() - 1) == member.name)) {
      e.used = true;
      member.packed = e.packed;
      member.method = ZipMethod(e.method);
      return;
    }
  }
}

void PeekHeader(LibFormat format, DosStream& file, std::uint64_t offset, Member& member) {
  unsigned char h[64];
  std::size_t n = file.ReadAt(offset, h, sizeof h);
  switch (format) {
    case LibFormat::kZip: break;
    case LibFormat::kRar: PeekRar(h, n, member); break;
    case LibFormat::kTarOrStream: break;
  }
}

}  // namespace unpack
