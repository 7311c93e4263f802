// Blowfish initialisation tables: the fractional hexadecimal digits of pi,
// 18 words of P-array followed by four S-boxes of 256 words. The definitions
// are generated at build time (tools/pigen) so that no digit is typed in.
#pragma once
#include <cstdint>

namespace vex {

extern const std::uint32_t kBlowfishInitP[18];
extern const std::uint32_t kBlowfishInitS[4][256];

}  // namespace vex
