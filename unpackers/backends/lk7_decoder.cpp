#include "unpackers/backends/lk7_decoder.h"

#include <vector>

namespace unpack {

namespace {

constexpr unsigned kMaxBits = 16;     // longest code
constexpr unsigned kWindowBits = 18;  // 256 KB of history, beyond any distance the method makes
constexpr std::size_t kWindow = std::size_t{1} << kWindowBits;
constexpr unsigned kSymbols = 510;  // literal/length symbols: 256 literals, then lengths
constexpr unsigned kCodeLengthSymbols = 19;
constexpr unsigned kMaxPositionSymbols = 63;
constexpr unsigned kOverrunBits = 64;  // bits read past the packed data before it counts as damage

// Deflate's lengths: base and extra bits of length codes 0 to 28.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

struct Damaged {};

class BitReader {
 public:
  explicit BitReader(const PackedSource& in) : in_(in), buf_(64 * 1024) {}

  unsigned Get(unsigned n) {
    unsigned v = 0;
    while (n--) v = (v << 1) | Bit();
    return v;
  }
  unsigned Bit() {
    if (bitsLeft_ == 0) {
      if (at_ == end_) Refill();
      byte_ = at_ < end_ ? buf_[at_++] : 0;
      bitsLeft_ = 8;
    }
    return (byte_ >> --bitsLeft_) & 1;
  }

 private:
  void Refill() {
    at_ = 0;
    end_ = done_ ? 0 : in_(buf_.data(), buf_.size());
    if (end_ == 0) {
      done_ = true;
      if ((overrun_ += 8) > kOverrunBits) throw Damaged();
    }
  }

  const PackedSource& in_;
  std::vector<std::uint8_t> buf_;
  std::size_t at_ = 0, end_ = 0;
  unsigned byte_ = 0, bitsLeft_ = 0, overrun_ = 0;
  bool done_ = false;
};

// A canonical Huffman code from its code lengths, decoded a bit at a time
// (counts per length, symbols in code order). One symbol with no bits when
// the block says so.
class Code {
 public:
  void Single(unsigned symbol) {
    single_ = true;
    symbol_ = symbol;
  }
  void Lengths(const std::uint8_t* lengths, unsigned n) {
    single_ = false;
    for (unsigned& c : count_) c = 0;
    for (unsigned i = 0; i < n; ++i) ++count_[lengths[i]];
    count_[0] = 0;
    // Over-subscribed lengths are damage; an incomplete code fails only
    // when a missing code turns up.
    int left = 1;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
      left = (left << 1) - static_cast<int>(count_[len]);
      if (left < 0) throw Damaged();
    }
    unsigned offs[kMaxBits + 2] = {};
    for (unsigned len = 1; len <= kMaxBits; ++len) offs[len + 1] = offs[len] + count_[len];
    symbols_.assign(n, 0);
    for (unsigned i = 0; i < n; ++i)
      if (lengths[i]) symbols_[offs[lengths[i]]++] = static_cast<std::uint16_t>(i);
  }
  unsigned Decode(BitReader& bits) const {
    if (single_) return symbol_;
    int code = 0, first = 0, index = 0;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
      code |= static_cast<int>(bits.Bit());
      int count = static_cast<int>(count_[len]);
      if (code - count < first) return symbols_[static_cast<std::size_t>(index + (code - first))];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    throw Damaged();
  }

 private:
  bool single_ = false;
  unsigned symbol_ = 0;
  unsigned count_[kMaxBits + 1] = {};
  std::vector<std::uint16_t> symbols_;
};

// The code-length and position codes: a count, then 3-bit lengths (7 and
// more continued in unary); after the third length of the code-length code
// a 2-bit count of zero lengths.
void ReadSmallCode(BitReader& bits, Code& code, unsigned maxSymbols, unsigned countBits, int special) {
  unsigned n = bits.Get(countBits);
  if (n == 0) {
    unsigned symbol = bits.Get(countBits);
    if (symbol >= maxSymbols) throw Damaged();
    code.Single(symbol);
    return;
  }
  if (n > maxSymbols) throw Damaged();
  std::uint8_t lengths[kMaxPositionSymbols + 1] = {};
  for (unsigned i = 0; i < n;) {
    unsigned len = bits.Get(3);
    if (len == 7)
      while (bits.Bit())
        if (++len > kMaxBits) throw Damaged();
    lengths[i++] = static_cast<std::uint8_t>(len);
    if (static_cast<int>(i) == special)
      for (unsigned zeros = bits.Get(2); zeros > 0; --zeros) {
        if (i >= n) throw Damaged();
        lengths[i++] = 0;
      }
  }
  code.Lengths(lengths, n);
}

void ReadLiteralCode(BitReader& bits, const Code& lengthsCode, Code& code) {
  unsigned n = bits.Get(9);
  if (n == 0) {
    unsigned symbol = bits.Get(9);
    if (symbol >= kSymbols) throw Damaged();
    code.Single(symbol);
    return;
  }
  if (n > kSymbols) throw Damaged();
  std::uint8_t lengths[kSymbols] = {};
  for (unsigned i = 0; i < n;) {
    unsigned c = lengthsCode.Decode(bits);
    if (c <= 2) {
      unsigned zeros = c == 0 ? 1 : c == 1 ? bits.Get(4) + 3 : bits.Get(9) + 20;
      if (zeros > n - i) throw Damaged();
      i += zeros;
    } else {
      if (c - 2 > kMaxBits) throw Damaged();
      lengths[i++] = static_cast<std::uint8_t>(c - 2);
    }
  }
  code.Lengths(lengths, n);
}

}  // namespace

Lk7Result DecodeLk7(const PackedSource& in, std::uint64_t length, const UnpackedSink& out) {
  std::vector<std::uint8_t> window(kWindow);
  std::size_t pos = 0, flushed = 0;  // ring positions: next byte, first byte not yet handed out
  std::uint64_t made = 0;
  auto flush = [&]() {
    bool ok = pos == flushed || out(window.data() + flushed, pos - flushed);
    if (pos == kWindow) pos = 0;
    flushed = pos;
    return ok;
  };
  try {
    BitReader bits(in);
    Code lengthsCode, literals, positions;
    while (made < length) {
      unsigned blockSize = bits.Get(16);
      if (blockSize == 0) throw Damaged();
      ReadSmallCode(bits, lengthsCode, kCodeLengthSymbols, 5, 3);
      ReadLiteralCode(bits, lengthsCode, literals);
      ReadSmallCode(bits, positions, kMaxPositionSymbols, 6, -1);
      for (; blockSize > 0 && made < length; --blockSize) {
        unsigned c = literals.Decode(bits);
        if (c < 256) {
          window[pos++] = static_cast<std::uint8_t>(c);
          ++made;
          if (pos == kWindow && !flush()) return Lk7Result::kSinkFailed;
          continue;
        }
        unsigned index = c - 256;
        if (index >= 29) throw Damaged();
        std::uint64_t count = kLengthBase[index] + bits.Get(kLengthExtra[index]);
        unsigned p = positions.Decode(bits);
        std::uint64_t distance = p + 1;
        if (p >= 4) {
          unsigned extra = (p - 2) >> 1;
          if (extra > kWindowBits - 2) throw Damaged();
          distance = (std::uint64_t{2 + (p & 1)} << extra) + 1 + bits.Get(extra);
        }
        if (distance > made || distance > kWindow) throw Damaged();
        if (count > length - made) count = length - made;
        std::size_t from = (pos + kWindow - static_cast<std::size_t>(distance)) & (kWindow - 1);
        for (; count > 0; --count) {
          window[pos++] = window[from];
          from = (from + 1) & (kWindow - 1);
          ++made;
          if (pos == kWindow && !flush()) return Lk7Result::kSinkFailed;
        }
      }
    }
  } catch (const Damaged&) {
    flush();
    return Lk7Result::kDamaged;
  }
  return flush() ? Lk7Result::kOk : Lk7Result::kSinkFailed;
}

}  // namespace unpack
