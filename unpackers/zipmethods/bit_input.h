// The packed bytes of a ZIP member as a stream of bits, least significant
// bit of each byte first, as every ZIP method packs them. The bytes come in
// chunks from a ByteSource, so a member of any size is read in bounded
// memory.
//
// Running out of input is handled in one place: past the end the reader
// hands out zero bits and counts them, and a decoder asks Overrun() (did it
// use a bit that was not there?) in its main loop and at its end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace unpack::zipmethods {

// Where the packed bytes come from (the archive file, deciphered or not).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next chunk of bytes; 0 at the end of the member's data.
  virtual std::size_t Next(const std::uint8_t*& data) = 0;
};

// A whole member's packed bytes in memory (tests, fuzzing).
class MemorySource : public ByteSource {
 public:
  MemorySource(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}
  std::size_t Next(const std::uint8_t*& data) override {
    data = data_;
    std::size_t n = size_;
    size_ = 0;
    return n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

class BitReader {
 public:
  explicit BitReader(ByteSource& source) : source_(source) {}

  // The next n bits (n <= 32) without taking them.
  std::uint32_t Peek(unsigned n) {
    if (count_ < n) Refill();
    return static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << n) - 1));
  }
  void Drop(unsigned n) {
    bits_ >>= n;
    count_ -= n;
  }
  std::uint32_t Bits(unsigned n) {
    std::uint32_t v = Peek(n);
    Drop(n);
    return v;
  }
  // Drops the bits up to the next byte boundary.
  void AlignToByte() { Drop(count_ & 7); }
  // True when a bit beyond the end of the input was taken.
  bool Overrun() const { return count_ < padding_ * 8; }

 private:
  // Fills the buffer to at least 57 bits: eight bytes at once where the
  // chunk holds them, else byte by byte, zeros past the end.
  void Refill() {
    if (end_ - p_ >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p_, 8);
      bits_ |= word << count_;  // little-endian host
      p_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56) {
      if (p_ == end_ && !NextChunk()) {
        ++padding_;
        if (padding_ > (1u << 20)) padding_ = 1u << 20;  // stays an overrun
        count_ += 8;
        continue;
      }
      bits_ |= std::uint64_t{*p_++} << count_;
      count_ += 8;
    }
  }

  bool NextChunk() {
    if (ended_) return false;
    std::size_t n = source_.Next(p_);
    if (n == 0) {
      ended_ = true;
      p_ = end_ = nullptr;
      return false;
    }
    end_ = p_ + n;
    return true;
  }

  ByteSource& source_;
  const std::uint8_t* p_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::uint64_t bits_ = 0;
  unsigned count_ = 0;
  std::uint32_t padding_ = 0;  // zero bytes handed out past the end
  bool ended_ = false;
};

}  // namespace unpack::zipmethods
