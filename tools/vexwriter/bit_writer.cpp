#include "tools/vexwriter/bit_writer.h"

namespace vexwriter {

void BitWriter::TakeWords(Bytes& out) {
  out.insert(out.end(), out_.begin(), out_.end());
  taken_ += out_.size();
  out_.clear();
}

Bytes BitWriter::Finish() {
  if (used_ > 0) {
    AppendWord(static_cast<std::uint32_t>(pending_ << (32 - used_)));
    used_ = 0;
  }
  pending_ = 0;
  taken_ += out_.size();
  Bytes done = std::move(out_);
  out_.clear();
  return done;
}

}  // namespace vexwriter
