// CRC of VEX headers and file data: the reflected CRC-32 register
// (polynomial EDB88320h), started at FFFFFFFFh and never complemented.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vex {

void BuildCrcTable();
// Returns the register after feeding count bytes.
std::uint32_t CrcUpdate(std::uint32_t crc, const void* bytes, std::size_t count);

}  // namespace vex
