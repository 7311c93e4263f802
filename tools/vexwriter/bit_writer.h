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
  void Put(std::uint32_t value, int bits);
  std::uint64_t BitCount() const { return static_cast<std::uint64_t>(out_.size()) * 8 + used_; }
  // Pads the last word with zero bits and returns the whole words.
  Bytes Finish();

 private:
  Bytes out_;
  std::uint32_t word_ = 0;
  int used_ = 0;  // bits already in word_
};

}  // namespace vexwriter
