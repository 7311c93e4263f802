// Implode (method 6): a sliding dictionary of 4 or 8 KB whose literals,
// match lengths and distances are coded with Shannon-Fano trees stored at
// the start of the data.
#include <algorithm>
#include <numeric>

#include "unpackers/zipmethods/methods.h"
#include "unpackers/zipmethods/prefix_code.h"
#include "unpackers/zipmethods/window.h"

namespace unpack::zipmethods {

namespace {

// Format notes: a tree is stored as whole bytes: the number of bytes that
// follow less one, then per byte a run: the high nibble is the number of
// values (less one) in a row that have the bit length in the low nibble
// (less one). The runs give the values 0, 1, ... in order and must add up
// to exactly the tree's size (256 literals, 64 lengths or distances).
bool ReadTreeLengths(BitReader& in, unsigned count, std::uint8_t* lengths) {
  unsigned bytes = in.Bits(8) + 1, filled = 0;
  for (unsigned i = 0; i < bytes; ++i) {
    unsigned b = in.Bits(8), run = (b >> 4) + 1, length = (b & 0x0F) + 1;
    if (filled + run > count) return false;
    std::fill(lengths + filled, lengths + filled + run, static_cast<std::uint8_t>(length));
    filled += run;
  }
  return filled == count && !in.Overrun();
}

// Format notes: the codes come from the lengths sorted ascending (equal
// lengths keep their stored order). Walking that order from its end, the
// code starts at 0 and grows by 1 << (16 - length) of the previous value;
// the top `length` bits of the 16-bit code are the code, sent most
// significant bit first. A code that does not start on its own length's
// step, or runs past 16 bits, overlaps another: a bad tree.
bool ShannonFanoTable(const std::uint8_t* lengths, unsigned count, PrefixCode& table) {
  unsigned order[256];
  std::iota(order, order + count, 0u);
  std::stable_sort(order, order + count, [&](unsigned a, unsigned b) { return lengths[a] < lengths[b]; });
  std::uint16_t codes[256];
  std::uint32_t code = 0, step = 0;
  unsigned last = 0;
  for (unsigned i = count; i-- > 0;) {
    code += step;
    unsigned length = lengths[order[i]];
    if (length != last) {
      last = length;
      step = 1u << (16 - length);
    }
    if ((code & (step - 1)) != 0 || code + step > 0x10000) return false;
    codes[order[i]] = ReverseBits(code >> (16 - length), length);
  }
  return table.Build(lengths, codes, count);
}

bool ReadTree(BitReader& in, unsigned count, PrefixCode& table) {
  std::uint8_t lengths[256];
  return ReadTreeLengths(in, count, lengths) && ShannonFanoTable(lengths, count, table);
}

}  // namespace

// Format notes: flag bit 1 picks the 8 KB window (7 low distance bits, else
// 6), bit 2 the literal tree (minimum match 3, else 2 and literals as plain
// bytes). The trees come literal, length, distance. Then per item a bit:
// 1 = a literal; 0 = a match: the low distance bits, the distance tree's
// upper six bits, the length tree's value plus the minimum match, plus a
// further byte when the value is 63. The copy starts distance + 1 back;
// bytes before the start of the output are zeros.
Result Explode(ByteSource& source, std::uint64_t size, std::uint16_t flags, DataSink& out) {
  BitReader in(source);
  const bool literalTree = flags & kFlagImplodeLiterals;
  const unsigned lowBits = flags & kFlagImplode8K ? 7 : 6;
  const unsigned minMatch = literalTree ? 3 : 2;
  PrefixCode literals, lengths, distances;
  if (literalTree && !ReadTree(in, 256, literals)) return {Decoded::kBadData, "bad literal tree"};
  if (!ReadTree(in, 64, lengths)) return {Decoded::kBadData, "bad length tree"};
  if (!ReadTree(in, 64, distances)) return {Decoded::kBadData, "bad distance tree"};
  Window window(8192, size, out);
  while (!window.Full()) {
    if (in.Overrun()) return {Decoded::kCutShort, "imploded data cut short"};
    if (window.Failed()) return {Decoded::kSinkFailed, ""};
    if (in.Bits(1)) {
      int c = literalTree ? literals.Decode(in) : static_cast<int>(in.Bits(8));
      if (c < 0) return {Decoded::kBadData, "bad literal code"};
      window.Literal(static_cast<std::uint8_t>(c));
      continue;
    }
    std::uint32_t low = in.Bits(lowBits);
    int high = distances.Decode(in);
    int length = lengths.Decode(in);
    if (high < 0 || length < 0) return {Decoded::kBadData, "bad match code"};
    length += static_cast<int>(minMatch);
    if (length == 63 + static_cast<int>(minMatch)) length += static_cast<int>(in.Bits(8));
    window.Copy((static_cast<std::uint32_t>(high) << lowBits | low) + 1, static_cast<std::size_t>(length));
  }
  window.Flush();
  if (window.Failed()) return {Decoded::kSinkFailed, ""};
  if (in.Overrun()) return {Decoded::kCutShort, "imploded data cut short"};
  return {};
}

}  // namespace unpack::zipmethods
