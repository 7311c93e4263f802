// Header types and flags of VEX archives, shared by the reader and the
// writer. The type byte is at offset 4 of a header, the flags word at 5.
#pragma once
#include <cstdint>

namespace vex {

constexpr std::uint8_t kMainHeader = 0;
constexpr std::uint8_t kFileHeader = 1;
// Either header.
constexpr std::uint16_t kFlagDataSize = 0x0001;
constexpr std::uint16_t kFlagComment = 0x0002;
// Main header.
constexpr std::uint16_t kFlagMultiVolume = 0x0800;
constexpr std::uint16_t kFlagAuthenticity = 0x1000;
constexpr std::uint16_t kFlagSolid = 0x8000;
// File header.
constexpr std::uint16_t kFlagFromPrevious = 0x1000;
constexpr std::uint16_t kFlagToNext = 0x2000;
constexpr std::uint16_t kFlagEncrypted = 0x4000;

}  // namespace vex
