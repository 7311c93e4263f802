// One code table of the VEX stream (main alphabet or length alphabet).
//
// Format notes: 9 bits count (symbols 0 .. count carry lengths), 4 bits
// lowBase, 4 bits top, then top + 1 pre-code lengths of 3 bits. With the
// pre-code each symbol's value is sent as a difference modulo top from the
// previous symbol's value; pre-symbol top is a run of 4 + (4 bits) zero
// differences. A value v > 0 means code length v + lowBase, 0 means unused.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/vexwriter/bit_writer.h"

namespace vexwriter {

constexpr int kTableBits = 11;
constexpr int kPreTableBits = 7;

// Writes the table for lengths[0 .. maxSymbol] (every length 0 to 11, at
// least one nonzero) and returns the code of each symbol in codes. Returns
// false when the lengths cannot be coded.
bool WriteTable(BitWriter& out, const std::vector<std::uint8_t>& lengths, int maxSymbol,
                std::vector<std::uint32_t>& codes);

// Bits WriteTable would use for these lengths.
std::uint32_t TableCost(const std::vector<std::uint8_t>& lengths, int maxSymbol);

}  // namespace vexwriter
