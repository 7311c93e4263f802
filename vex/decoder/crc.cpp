// Table-driven CRC. Entry i of table 0 is the classic byte table; tables 1-7
// let the update consume eight bytes per step (same result as byte by byte).
// On x86 processors with carry-less multiplication, long runs are folded
// 64 bytes at a time instead (the same register, computed faster).
#include "vex/decoder/crc.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VEX_CRC_FOLDING 1
#endif

namespace vex {
namespace {

std::uint32_t Table[8][256];
bool Built = false;

#if VEX_CRC_FOLDING
#define VEX_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

VEX_FOLD_TARGET inline __m128i load(const unsigned char* q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// One 128-bit step: x times the two halves of k, plus the next 16 bytes.
VEX_FOLD_TARGET inline __m128i fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// Folds count bytes (a multiple of 16, at least 64) into the register with
// the constants of the reflected polynomial EDB88320h: x^(4*128+32),
// x^(4*128-32), x^(128+32), x^(128-32), x^64 mod P, and the Barrett pair.
VEX_FOLD_TARGET std::uint32_t FoldCrc(std::uint32_t crc, const unsigned char* p, std::size_t count) {
  const __m128i k12 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i k34 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i poly = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
  const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
  __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = load(p + 16);
  __m128i x3 = load(p + 32);
  __m128i x4 = load(p + 48);
  p += 64;
  count -= 64;
  while (count >= 64) {
    x1 = fold(x1, k12, load(p));
    x2 = fold(x2, k12, load(p + 16));
    x3 = fold(x3, k12, load(p + 32));
    x4 = fold(x4, k12, load(p + 48));
    p += 64;
    count -= 64;
  }
  x1 = fold(x1, k34, x2);
  x1 = fold(x1, k34, x3);
  x1 = fold(x1, k34, x4);
  while (count >= 16) {
    x1 = fold(x1, k34, load(p));
    p += 16;
    count -= 16;
  }
  // 128 bits to 64, then to 32, then the Barrett reduction.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(k34, x1, 0x01));
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00));
  __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10), mask32);
  t = _mm_clmulepi64_si128(t, poly, 0x00);
  x1 = _mm_xor_si128(x1, t);
  return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool CanFold() {
  static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return supported;
}
#endif

}  // namespace

void BuildCrcTable() {
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    Table[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i)
    for (int t = 1; t < 8; ++t) Table[t][i] = (Table[t - 1][i] >> 8) ^ Table[0][Table[t - 1][i] & 0xFF];
  Built = true;
}

std::uint32_t CrcUpdate(std::uint32_t crc, const void* bytes, std::size_t count) {
  if (!Built) BuildCrcTable();
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
#if VEX_CRC_FOLDING
  if (count >= 128 && CanFold()) {
    std::size_t folded = count & ~std::size_t{15};
    crc = FoldCrc(crc, p, folded);
    p += folded;
    count -= folded;
  }
#endif
  while (count >= 8) {
    std::uint32_t lo = crc ^ (p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
    std::uint32_t hi = p[4] | p[5] << 8 | p[6] << 16 | std::uint32_t(p[7]) << 24;
    crc = Table[7][lo & 0xFF] ^ Table[6][(lo >> 8) & 0xFF] ^ Table[5][(lo >> 16) & 0xFF] ^ Table[4][lo >> 24] ^
          Table[3][hi & 0xFF] ^ Table[2][(hi >> 8) & 0xFF] ^ Table[1][(hi >> 16) & 0xFF] ^ Table[0][hi >> 24];
    p += 8;
    count -= 8;
  }
  while (count--) crc = Table[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace vex
