// Code lengths and code values for the VEX Huffman tables.
//
// Format notes: the reader builds its decode table by sorting the lengths
// with one particular quicksort (longest first, symbols moved along) and
// handing out codes from the shortest length to the longest; among equal
// lengths the symbol that stands later in the sorted order gets the smaller
// code. AssignCodes repeats exactly that, so both sides agree on every code.
#pragma once
#include <cstdint>
#include <vector>

namespace vexwriter {

// Optimal code lengths of at most maxBits bits for the given frequencies
// (package-merge). Unused symbols get 0; a single used symbol gets 1.
std::vector<std::uint8_t> LimitedCodeLengths(const std::vector<std::uint32_t>& frequencies, int maxBits);

// The reader's quicksort over lengths[left .. right] (descending), moving
// symbols[] along with the lengths.
void SortLengths(std::vector<std::uint8_t>& lengths, std::vector<std::uint16_t>& symbols, int left, int right);

// Code values of symbols 0 .. count for a table of `bits` bits, as the
// reader's table construction hands them out. Returns false when the
// lengths over-fill the table. Codes are written most significant bit first
// with their length.
bool AssignCodes(const std::vector<std::uint8_t>& lengths, int count, int bits, std::vector<std::uint32_t>& codes);

}  // namespace vexwriter
