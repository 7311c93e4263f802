// The output of the sliding-dictionary methods: a circular window of the
// last Size bytes, handed to the sink each time it fills. It never gives out
// more than the member's declared size: a literal or copy past it is cut,
// and Full() tells the decoder to stop.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "unpackers/engine/backend.h"

namespace unpack::zipmethods {

class Window {
 public:
  // size is a power of two; the window starts as zeros (the methods that
  // allow copies from before the start take those as zeros).
  Window(std::size_t size, std::uint64_t declared, DataSink& sink)
      : bytes_(size, 0), mask_(size - 1), declared_(declared), left_(declared), sink_(sink) {}

  bool Full() const { return left_ == 0; }
  bool Failed() const { return failed_; }
  // Bytes made so far (handed out or still in the window).
  std::uint64_t Produced() const { return declared_ - left_; }

  void Literal(std::uint8_t c) {
    if (left_ == 0) return;
    bytes_[pos_++] = c;
    --left_;
    if (pos_ == bytes_.size()) Flush();
  }

  // Copies length bytes from distance back (1 <= distance <= size).
  void Copy(std::size_t distance, std::size_t length) {
    if (length > left_) length = static_cast<std::size_t>(left_);
    left_ -= length;
    std::size_t from = (pos_ - distance) & mask_;
    // Fast path: neither span wraps (a forward byte copy repeats the bytes
    // of a short distance as the methods mean it to).
    if (from + length <= bytes_.size() && pos_ + length < bytes_.size()) {
      std::uint8_t* d = &bytes_[pos_];
      const std::uint8_t* s = &bytes_[from];
      for (std::size_t i = 0; i < length; ++i) d[i] = s[i];
      pos_ += length;
      return;
    }
    while (length--) {
      bytes_[pos_++] = bytes_[from];
      from = (from + 1) & mask_;
      if (pos_ == bytes_.size()) Flush();
    }
  }

  // Hands out what the window holds that the sink has not had yet.
  void Flush() {
    if (pos_ > flushed_ && !failed_) {
      failed_ = !sink_.Put(&bytes_[flushed_], pos_ - flushed_);
    }
    if (pos_ == bytes_.size()) pos_ = 0;
    flushed_ = pos_;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t mask_;
  std::size_t pos_ = 0;      // where the next byte goes
  std::size_t flushed_ = 0;  // bytes_[flushed_, pos_) not yet handed out
  std::uint64_t declared_;
  std::uint64_t left_;  // bytes still allowed
  DataSink& sink_;
  bool failed_ = false;
};

}  // namespace unpack::zipmethods
