// Table-driven CRC. Entry i of table 0 is the classic byte table; tables 1-7
// let the update consume eight bytes per step (same result as byte by byte).
#include "vex/crc.h"

namespace vex {
namespace {

std::uint32_t Table[8][256];
bool Built = false;

}  // namespace

void BuildCrcTable() {
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    Table[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i)
    for (int t = 1; t < 8; ++t)
      Table[t][i] = (Table[t - 1][i] >> 8) ^ Table[0][Table[t - 1][i] & 0xFF];
  Built = true;
}

std::uint32_t CrcUpdate(std::uint32_t crc, const void* bytes, std::size_t count) {
  if (!Built) BuildCrcTable();
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  while (count >= 8) {
    std::uint32_t lo = crc ^ (p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
    std::uint32_t hi = p[4] | p[5] << 8 | p[6] << 16 | std::uint32_t(p[7]) << 24;
    crc = Table[7][lo & 0xFF] ^ Table[6][(lo >> 8) & 0xFF] ^ Table[5][(lo >> 16) & 0xFF] ^
          Table[4][lo >> 24] ^ Table[3][hi & 0xFF] ^ Table[2][(hi >> 8) & 0xFF] ^
          Table[1][(hi >> 16) & 0xFF] ^ Table[0][hi >> 24];
    p += 8;
    count -= 8;
  }
  while (count--) crc = Table[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace vex
