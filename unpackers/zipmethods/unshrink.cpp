// Shrink (method 1): dynamic LZW with codes of 9 to 13 bits, the width
// raised and the table partly cleared only when the data says so.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "unpackers/zipmethods/methods.h"

namespace unpack::zipmethods {

namespace {

constexpr unsigned kControl = 256;
constexpr unsigned kFirstFree = 257;
constexpr unsigned kCodes = 8192;  // 13 bits
constexpr std::uint16_t kFree = 0xFFFF;

// The string table: every code above 256 is a prefix code plus one byte.
struct Table {
  std::uint16_t prefix[kCodes];
  std::uint8_t suffix[kCodes];
  unsigned nextFree = kFirstFree;  // kCodes when the table is full
  unsigned lastMade = kControl;    // the code made last

  Table() {
    for (unsigned c = 0; c < kCodes; ++c) {
      prefix[c] = c < kControl ? 0 : kFree;
      suffix[c] = static_cast<std::uint8_t>(c);
    }
  }
  bool IsFree(unsigned code) const { return code >= kFirstFree && prefix[code] == kFree; }
  // The lowest free code from `from` on.
  void FindFree(unsigned from) {
    nextFree = from;
    while (nextFree < kCodes && !IsFree(nextFree)) ++nextFree;
  }
};

// Format notes: control code 256, 2 clears the leaves of the tree: every
// code above 256 that is no other code's prefix becomes free. Only the codes
// up to the one made last take part (the archivers' own tables end there:
// a code above it neither counts as a child nor is freed). Freed codes are
// used again lowest first.
void PartialClear(Table& t) {
  bool isPrefix[kCodes] = {};
  for (unsigned c = kFirstFree; c <= t.lastMade; ++c)
    if (t.prefix[c] != kFree) isPrefix[t.prefix[c]] = true;
  for (unsigned c = kFirstFree; c <= t.lastMade; ++c)
    if (!isPrefix[c]) t.prefix[c] = kFree;
  t.FindFree(kFirstFree);
}

// The string of a code, written backwards from the end of `stack`; its
// length, or 0 when a link of its chain is free (a string whose prefix was
// cleared and not yet used again) or the chain loops.
unsigned StringOf(const Table& t, unsigned code, std::uint8_t* stackEnd) {
  std::uint8_t* p = stackEnd;
  for (unsigned steps = 0; code >= kControl; ++steps) {
    if (code == kControl || t.prefix[code] == kFree || steps >= kCodes) return 0;
    *--p = t.suffix[code];
    code = t.prefix[code];
  }
  *--p = static_cast<std::uint8_t>(code);
  return static_cast<unsigned>(stackEnd - p);
}

// The declared size of output, handed to the sink in chunks.
class Output {
 public:
  Output(std::uint64_t size, DataSink& sink) : buffer_(kChunk), left_(size), sink_(sink) {}
  bool Full() const { return left_ == 0; }
  bool Put(const std::uint8_t* p, std::size_t n) {
    if (n > left_) n = static_cast<std::size_t>(left_);
    left_ -= n;
    if (used_ + n > kChunk && !Flush()) return false;
    std::memcpy(&buffer_[used_], p, n);
    used_ += n;
    return true;
  }
  bool Flush() {
    bool ok = used_ == 0 || sink_.Put(buffer_.data(), used_);
    used_ = 0;
    return ok;
  }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;  // more than the longest string
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
  std::uint64_t left_;
  DataSink& sink_;
};

}  // namespace

// Format notes: codes are 9 bits at first; 256, 1 makes them one bit wider
// (at most 13), 256, 2 clears the leaves. Every other code after the first
// adds (previous code, first byte of this code's string) at the lowest free
// code; a code that is that very free code (KwKwK) stands for the previous
// string plus its own first byte. The data has no end code: it ends with
// the declared size.
Result Unshrink(ByteSource& source, std::uint64_t size, DataSink& out) {
  BitReader in(source);
  auto table = std::make_unique<Table>();
  Table& t = *table;
  std::uint8_t stack[kCodes];
  std::uint8_t* const stackEnd = stack + kCodes;
  Output output(size, out);
  unsigned width = 9;
  int previous = -1;
  while (!output.Full()) {
    if (in.Overrun()) return {Decoded::kCutShort, "shrunk data cut short"};
    unsigned code = in.Bits(width);
    if (code == kControl) {
      unsigned what = in.Bits(width);
      if (what == 1 && width < 13) ++width;
      else if (what == 2) PartialClear(t);
      else return {Decoded::kBadData, "bad control code"};
      continue;
    }
    unsigned length;
    if (t.IsFree(code)) {
      if (previous < 0 || code != t.nextFree) return {Decoded::kBadData, "bad code"};
      length = StringOf(t, static_cast<unsigned>(previous), stackEnd - 1);
      if (length == 0) return {Decoded::kBadData, "bad code"};
      stackEnd[-1] = stackEnd[-1 - static_cast<int>(length)];
      ++length;
    } else {
      length = StringOf(t, code, stackEnd);
      if (length == 0) return {Decoded::kBadData, "bad code"};
    }
    const std::uint8_t* string = stackEnd - length;
    if (previous >= 0 && t.nextFree < kCodes) {
      t.prefix[t.nextFree] = static_cast<std::uint16_t>(previous);
      t.suffix[t.nextFree] = string[0];
      t.lastMade = t.nextFree;
      t.FindFree(t.nextFree + 1);
    }
    previous = static_cast<int>(code);
    if (!output.Put(string, length)) return {Decoded::kSinkFailed, ""};
  }
  if (!output.Flush()) return {Decoded::kSinkFailed, ""};
  if (in.Overrun()) return {Decoded::kCutShort, "shrunk data cut short"};
  return {};
}

}  // namespace unpack::zipmethods
