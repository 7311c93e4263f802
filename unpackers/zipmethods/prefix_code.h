// A table-driven decoder for a prefix code of up to 16 bits per symbol, as
// Implode's Shannon-Fano trees and Deflate's Huffman codes are. The codes
// are given as the bits appear in the stream (first bit read = bit 0); each
// maker of codes below checks that they are prefix-free.
#pragma once
#include <cstdint>
#include <vector>

#include "unpackers/zipmethods/bit_input.h"

namespace unpack::zipmethods {

class PrefixCode {
 public:
  // lengths[s] == 0: symbol s has no code. False when a length exceeds 16.
  bool Build(const std::uint8_t* lengths, const std::uint16_t* codes, unsigned count);

  // The next symbol, or -1 when the bits are no code of this table.
  int Decode(BitReader& in) const {
    std::uint32_t bits = in.Peek(maxLength_);
    std::uint32_t e = first_[bits & kFirstMask];
    if (e & kSubTable) e = second_[(e & 0xFFFF) + ((bits >> kFirstBits) & secondMask_)];
    unsigned length = e >> 16 & 0x1F;
    if (length == 0) return -1;
    in.Drop(length);
    return static_cast<int>(e & 0xFFFF);
  }

 private:
  static constexpr unsigned kFirstBits = 10;
  static constexpr std::uint32_t kFirstMask = (1u << kFirstBits) - 1;
  static constexpr std::uint32_t kSubTable = 1u << 24;

  // Entries: symbol (or second-table offset) in bits 0-15, length in 16-20.
  std::uint32_t first_[1u << kFirstBits];
  std::vector<std::uint32_t> second_;
  std::uint32_t secondMask_ = 0;
  unsigned maxLength_ = 0;
};

// The low `length` bits of code in reverse order.
std::uint16_t ReverseBits(std::uint32_t code, unsigned length);

// Deflate's canonical codes from code lengths (0..15): shorter codes first,
// equal lengths in symbol order. False when the lengths over-fill the code
// space; an incomplete code is allowed (its unused patterns decode as -1).
bool BuildCanonical(PrefixCode& table, const std::uint8_t* lengths, unsigned count);

}  // namespace unpack::zipmethods
