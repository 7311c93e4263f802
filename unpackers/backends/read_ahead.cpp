#include "unpackers/backends/read_ahead.h"

namespace unpack {

const unsigned char* ReadAhead::Ahead(std::size_t n) {
  if (at_ >= start_ && at_ - start_ <= bytes_.size() && n <= bytes_.size() - (at_ - start_))
    return bytes_.data() + (at_ - start_);
  // Refill from the cursor: the window, or more for a larger span.
  std::size_t want = n > window_ ? n : window_;
  bytes_.resize(want);
  std::size_t got = file_.ReadAt(at_, bytes_.data(), want);
  bytes_.resize(got);
  start_ = at_;
  return got >= n ? bytes_.data() : nullptr;
}

}  // namespace unpack
