// Method 1 encoder: LZ77 parse (hash chains; the cheapest path of literals,
// new and recent distances over 4 KB stretches under the previous block's
// code lengths, or lazy matching) into blocks of Huffman-coded symbols.
//
// Format notes: main symbols 0-255 are literals, 256-259 reuse the k-th
// newest of four recent distances (length base 2 for k <= 1, else 3),
// 260 + d a new distance: d for d <= 1, else 2^(d-1) + (d-1) extra bits.
// Distances are stored one less than the copy distance. The length symbol
// (0-255) is added to the base: 2 up to stored distance 255, 3 up to 8191,
// 4 beyond. Each block: main table, length table, 15-bit symbol count.
#pragma once
#include "tools/vexwriter/vexwriter.h"

namespace vexwriter {

constexpr int kMainSymbols = 283;
constexpr int kLengthSymbols = 256;
constexpr int kFirstReuse = 256;
constexpr int kFirstDistance = 260;

// Main symbol class of a stored distance value and its extra bits.
int DistanceClass(std::uint32_t storedDistance);

}  // namespace vexwriter
