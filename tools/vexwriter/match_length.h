// Length of the common prefix of two byte strings, the match length of both
// match finders.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vexwriter {

// Bytes a[0 ..) and b[0 ..) that agree, at most limit.
inline std::uint32_t CommonPrefix(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
  std::uint32_t n = 0;
  // Eight bytes at a time; the first differing byte ends the match.
  while (n + 8 <= limit) {
    std::uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<std::uint32_t>(__builtin_ctzll(x ^ y) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

}  // namespace vexwriter
