#include "tools/vexwriter/bit_writer.h"

namespace vexwriter {

namespace {

void AppendWord(Bytes& out, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

}  // namespace

void BitWriter::Put(std::uint32_t value, int bits) {
  if (bits <= 0) return;
  if (bits < 32) value &= (1u << bits) - 1;
  while (bits > 0) {
    int room = 32 - used_;
    int take = bits < room ? bits : room;
    std::uint32_t part = take == 32 ? value : (value >> (bits - take)) & ((1u << take) - 1);
    word_ |= take == 32 ? part : part << (room - take);
    used_ += take;
    bits -= take;
    if (used_ == 32) {
      AppendWord(out_, word_);
      word_ = 0;
      used_ = 0;
    }
  }
}

Bytes BitWriter::Finish() {
  if (used_ > 0) {
    AppendWord(out_, word_);
    word_ = 0;
    used_ = 0;
  }
  return std::move(out_);
}

}  // namespace vexwriter
