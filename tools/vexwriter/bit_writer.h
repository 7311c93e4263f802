// Bit stream of VEX compressed data: bits are packed from the most
// significant bit of 32-bit words down, and each word is stored
// little-endian, so the stream's first bit is bit 7 of the fourth byte.
#pragma once
#include <cstdint>

#include "tools/vexwriter/vexwriter.h"

namespace vexwriter {

class BitWriter {
 public:
  // Appends the low `bits` bits of value (0 to 32), most significant first.
  void Put(std::uint32_t value, int bits) {
    if (bits <= 0) return;
    if (bits < 32) value &= (1u << bits) - 1;
    pending_ = pending_ << bits | value;
    used_ += bits;
    if (used_ >= 32) {
      used_ -= 32;
      AppendWord(static_cast<std::uint32_t>(pending_ >> used_));
    }
  }
  std::uint64_t BitCount() const { return (static_cast<std::uint64_t>(out_.size()) + taken_) * 8 + used_; }
  // Moves the whole words written so far to the end of out (streaming).
  void TakeWords(Bytes& out);
  // Pads the last word with zero bits and returns the whole words not yet taken.
  Bytes Finish();

 private:
  void AppendWord(std::uint32_t word) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                               static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    out_.insert(out_.end(), b, b + 4);
  }

  Bytes out_;
  std::uint64_t taken_ = 0;    // bytes already moved out
  std::uint64_t pending_ = 0;  // the low used_ bits are not yet in a word
  int used_ = 0;
};

}  // namespace vexwriter
