// The archive listing of the commands L and V, with its page pause.
#pragma once
#include <cstdint>

namespace vex {

extern std::uint16_t LinesShown;

void ListArchive(bool verbose);
void PagePause(int lines);
// Percentage of size that packed takes, rounded; 100 for an empty file.
std::uint16_t Ratio(std::uint32_t packed, std::uint32_t size);

}  // namespace vex
