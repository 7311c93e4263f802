#include "unpackers/backends/header_peek.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "unpackers/backends/rar_start.h"

namespace unpack {

namespace {

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

const char* const kRarMethods[] = {"Stored", "Fastest", "Fast", "Normal", "Good", "Best"};

// RAR 1.5-4 file block: CRC, type 74h, flags, header size, packed size.
// The signature and blocks of other types before it are stepped over
// (libarchive gives the archive's start as the first member's position).
void PeekRar(DosStream& file, std::uint64_t offset, Member& m, bool& continues) {
  unsigned char h[64];
  std::size_t n = 0;
  for (int step = 0; step < 16; ++step) {
    n = file.ReadAt(offset, h, sizeof h);
    if (n >= 7 && std::memcmp(h, "Rar!\x1A\x07\x00", 7) == 0) {
      offset += 7;
      continue;
    }
    if (n < 7 || h[2] == 0x74 || h[2] < 0x72 || h[2] > 0x7B || U16(h + 5) < 7) break;
    std::uint64_t data = (U16(h + 3) & 0x8000) && n >= 11 ? U32(h + 7) : 0;
    offset += U16(h + 5) + data;
  }
  if (n < 26 || h[2] != 0x74) return;
  continues = U16(h + 3) & 0x03;  // split before or after
  std::uint64_t packed = U32(h + 7);
  if ((U16(h + 3) & 0x100) && n >= 36) packed |= static_cast<std::uint64_t>(U32(h + 32)) << 32;
  m.packed = packed;
  m.crc = U32(h + 16);
  m.hasCrc = true;  // of the plain data, also for the encrypted ones
  unsigned method = h[25];
  m.method = method >= 0x30 && method <= 0x35 ? kRarMethods[method - 0x30] : "Unknown";
}

// RAR 5 file header: CRC-32, size, type 2, flags, the data size, file
// flags, unpacked size, attributes, the time and CRC where flagged, the
// compression information. Taken only when its own CRC matches. Headers of
// other types before it, and the signature, are stepped over (libarchive
// gives the archive's start as the first member's position).
void PeekRar5(DosStream& file, std::uint64_t offset, Member& m, bool& continues) {
  std::vector<unsigned char> header;
  std::uint64_t type = 0, flags = 0, extra = 0, data = 0;
  const unsigned char *p = nullptr, *end = nullptr;
  for (int step = 0; step < 16; ++step) {
    unsigned char h[16];
    std::size_t n = file.ReadAt(offset, h, sizeof h);
    if (n >= 8 && std::memcmp(h, "Rar!\x1A\x07\x01\x00", 8) == 0) {
      offset += 8;  // the signature
      continue;
    }
    p = h + 4;
    std::uint64_t size = 0;
    if (n < 7 || !RarVint(p, h + n, size) || size < 3 || size > (2u << 20)) return;
    std::size_t lead = p - h;
    header.resize(lead + size);
    if (file.ReadAt(offset, header.data(), header.size()) != header.size()) return;
    if (crc32(0, header.data() + 4, static_cast<uInt>(header.size() - 4)) != U32(header.data())) return;
    end = header.data() + header.size();
    p = header.data() + lead;
    data = 0;
    if (!RarVint(p, end, type) || !RarVint(p, end, flags)) return;
    if ((flags & 0x01) && !RarVint(p, end, extra)) return;
    if ((flags & 0x02) && !RarVint(p, end, data)) return;
    if (type == 2) break;
    if (type == 5 || data > (std::uint64_t{1} << 62)) return;  // the end of the archive
    offset += header.size() + data;
  }
  if (type != 2) return;
  std::uint64_t fileFlags = 0, unpacked = 0, attr = 0, info = 0;
  if (!RarVint(p, end, fileFlags) || !RarVint(p, end, unpacked) || !RarVint(p, end, attr)) return;
  if ((fileFlags & 0x02) && end - p < 4) return;
  if (fileFlags & 0x02) p += 4;
  if ((fileFlags & 0x04) && end - p < 4) return;
  std::uint32_t crc = (fileFlags & 0x04) ? U32(p) : 0;
  if (fileFlags & 0x04) p += 4;
  if (!RarVint(p, end, info)) return;
  m.packed = data;
  continues = flags & 0x18;                     // split before or after
  m.hasCrc = (fileFlags & 0x04) && !continues;  // a piece's CRC is not the member's
  m.crc = crc;
  unsigned method = static_cast<unsigned>((info >> 7) & 7);
  m.method = method <= 5 ? kRarMethods[method] : "Unknown";
}

}  // namespace

void PeekHeader(LibFormat format, bool rar5, DosStream& file, std::uint64_t offset, Member& member, bool& continues) {
  continues = false;
  switch (format) {
    case LibFormat::kZip: break;
    case LibFormat::kRar:
      if (rar5) PeekRar5(file, offset, member, continues);
      else PeekRar(file, offset, member, continues);
      break;
    case LibFormat::kTarOrStream: break;
  }
}

}  // namespace unpack
