#include "unpackers/backends/zoo_lzw.h"

#include <vector>

namespace unpack {

namespace {

constexpr unsigned kClear = 256, kEnd = 257, kFirstFree = 258;
constexpr unsigned kMaxBits = 13, kTableSize = 1u << kMaxBits;

class BitReader {
 public:
  explicit BitReader(const std::function<std::size_t(unsigned char*, std::size_t)>& read) : read_(read) {}
  // The next code of the width; false when the input ends first.
  bool Code(unsigned bits, unsigned& code) {
    while (count_ < bits) {
      if (at_ == have_) {
        have_ = read_(buffer_, sizeof buffer_);
        at_ = 0;
        if (have_ == 0) return false;
      }
      value_ |= static_cast<std::uint32_t>(buffer_[at_++]) << count_;
      count_ += 8;
    }
    code = value_ & ((1u << bits) - 1);
    value_ >>= bits;
    count_ -= bits;
    return true;
  }

 private:
  const std::function<std::size_t(unsigned char*, std::size_t)>& read_;
  unsigned char buffer_[16384];
  std::size_t at_ = 0, have_ = 0;
  std::uint32_t value_ = 0;
  unsigned count_ = 0;
};

}  // namespace

LzwResult ZooLzwDecode(const std::function<std::size_t(unsigned char*, std::size_t)>& read,
                       const std::function<bool(const unsigned char*, std::size_t)>& put, std::uint64_t limit) {
  std::vector<std::uint16_t> prefix(kTableSize);
  std::vector<unsigned char> suffix(kTableSize), stack(kTableSize), out;
  out.reserve(65536);
  BitReader in(read);
  std::uint64_t written = 0;
  unsigned bits = 9, limitCode = 512, next = kFirstFree;
  bool haveOld = false;
  unsigned old = 0;
  unsigned char first = 0;  // the first byte of the last string written

  auto flush = [&]() {
    if (out.empty()) return true;
    bool ok = put(out.data(), out.size());
    out.clear();
    return ok;
  };

  for (;;) {
    unsigned code;
    if (!in.Code(bits, code)) return LzwResult::kDamaged;  // no end code
    if (code == kEnd) return flush() ? LzwResult::kOk : LzwResult::kSinkFailed;
    if (code == kClear) {
      bits = 9;
      limitCode = 512;
      next = kFirstFree;
      haveOld = false;
      continue;
    }
    if (!haveOld) {
      if (code > 255) return LzwResult::kDamaged;
      first = static_cast<unsigned char>(code);
      out.push_back(first);
      old = code;
      haveOld = true;
      ++written;
    } else {
      if (code > next || (code == next && next >= kTableSize)) return LzwResult::kDamaged;
      unsigned sp = 0, c = code;
      if (code == next) {  // the string just being defined: old + its first byte
        stack[sp++] = first;
        c = old;
      }
      while (c > 255) {
        if (sp >= kTableSize) return LzwResult::kDamaged;
        stack[sp++] = suffix[c];
        c = prefix[c];
      }
      first = static_cast<unsigned char>(c);
      stack[sp++] = first;
      written += sp;
      if (written > limit) return LzwResult::kDamaged;
      while (sp) out.push_back(stack[--sp]);
      if (next < kTableSize) {
        prefix[next] = static_cast<std::uint16_t>(old);
        suffix[next] = first;
        ++next;
        if (next >= limitCode && bits < kMaxBits) {
          ++bits;
          limitCode <<= 1;
        }
      }
      old = code;
    }
    if (written > limit) return LzwResult::kDamaged;
    if (out.size() >= 60000 && !flush()) return LzwResult::kSinkFailed;
  }
}

}  // namespace unpack
