// Code tables of the VEX decoder.
//
// Format notes: a table is sent as a 9-bit highest symbol, a 4-bit length
// base, a 4-bit top and top+1 3-bit code lengths of the code-length
// alphabet; then one code-length symbol per symbol: values below top are
// differences (mod top) from the previous symbol's length, the value top is
// a run of 4 + (4 bits) zero differences. Nonzero lengths get the base
// added. Codes are assigned by the exact quicksort below (part of the
// format): shortest lengths first, later sorted entries get smaller codes.
#pragma once
#include <cstdint>

namespace vex {

struct BitReader;

constexpr int kTableBits = 11;
constexpr int kTableEntries = 1 << kTableBits;
constexpr int kPreTableBits = 7;
constexpr int kMainSymbols = 283;  // 0-255 literals, 256-259 reuse, 260-282 new distance
constexpr int kLengthSymbols = 256;

struct CodeTable {
  std::uint8_t Lengths[kMainSymbols + 1];
  std::uint16_t Entries[kTableEntries];
};

// Builds the direct lookup table for symbols 0..count. False when the code
// is over-full or a length is wider than the table (invalid table).
bool MakeTable(int bits, int count, std::uint8_t* lengths, std::uint16_t* table);
// The descending quicksort on lengths that moves the symbols with them.
void SortLengths(std::uint8_t* length, std::uint16_t* symbol, int left, int right);
// Reads one table from the stream; false when it is not valid.
bool ReadTable(BitReader& in, CodeTable& table, int maxSymbol);

}  // namespace vex
