// Deflate64 (method 9), and with the same code plain Deflate: blocks of
// stored bytes or of Huffman-coded literals and (length, distance) matches.
// Deflate64 widens the window to 64 KB: length code 285 takes 16 extra bits
// over a base of 3, and distance codes 30 and 31 reach 49152 and 65536 back.
#include "unpackers/zipmethods/methods.h"
#include "unpackers/zipmethods/prefix_code.h"
#include "unpackers/zipmethods/window.h"

namespace unpack::zipmethods {

namespace {

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint32_t kDistanceBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                             49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                             2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr std::uint8_t kDistanceExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                             7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

class Inflater {
 public:
  Inflater(ByteSource& source, std::uint64_t size, bool deflate64, DataSink& out)
      : in_(source), window_(deflate64 ? 65536 : 32768, size, out), deflate64_(deflate64) {}

  Result Run() {
    bool last = false;
    while (!last && !window_.Full()) {
      last = in_.Bits(1);
      unsigned type = in_.Bits(2);
      Result r;
      if (type == 0) r = Stored();
      else if (type == 1) r = Fixed();
      else if (type == 2) r = Dynamic();
      else r = {Decoded::kBadData, "bad block type"};
      if (r.status != Decoded::kOk) return r;
    }
    window_.Flush();
    if (window_.Failed()) return {Decoded::kSinkFailed, ""};
    if (in_.Overrun() || !window_.Full()) return {Decoded::kCutShort, "deflated data cut short"};
    return {};
  }

 private:
  // Format notes: a stored block starts on a byte boundary with its length
  // and the length's complement (16 bits each), then that many bytes.
  Result Stored() {
    in_.AlignToByte();
    unsigned length = in_.Bits(16), check = in_.Bits(16);
    if (length != (~check & 0xFFFF)) return {Decoded::kBadData, "bad stored block length"};
    while (length-- && !window_.Full()) {
      if (in_.Overrun()) return {Decoded::kCutShort, "deflated data cut short"};
      window_.Literal(static_cast<std::uint8_t>(in_.Bits(8)));
    }
    return {};
  }

  // Format notes: the fixed codes: literals 0-143 in 8 bits, 144-255 in 9,
  // 256-279 in 7, 280-287 in 8; all 32 distance codes in 5 bits.
  Result Fixed() {
    if (!fixedBuilt_) {
      std::uint8_t lengths[288 + 32];
      for (unsigned s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
      for (unsigned s = 0; s < 32; ++s) lengths[288 + s] = 5;
      BuildCanonical(fixedLiterals_, lengths, 288);
      BuildCanonical(fixedDistances_, lengths + 288, 32);
      fixedBuilt_ = true;
    }
    return Codes(fixedLiterals_, fixedDistances_);
  }

  // Format notes: a dynamic block sends HLIT - 257 (5 bits), HDIST - 1 (5
  // bits) and HCLEN - 4 (4 bits), then 3-bit lengths of the code-length code
  // in the order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1 15, then the
  // literal/length and distance lengths in that code: 0-15 a length, 16
  // repeats the previous 3-6 times (2 bits), 17 zeros 3-10 times (3 bits),
  // 18 zeros 11-138 times (7 bits). Deflate has at most 30 distance codes,
  // Deflate64 32; both at most 286 literal/length codes.
  Result Dynamic() {
    static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    unsigned literalCount = in_.Bits(5) + 257, distanceCount = in_.Bits(5) + 1, lengthCount = in_.Bits(4) + 4;
    if (literalCount > 286 || distanceCount > (deflate64_ ? 32u : 30u)) return {Decoded::kBadData, "too many codes"};
    std::uint8_t codeLengths[19] = {};
    for (unsigned i = 0; i < lengthCount; ++i) codeLengths[kOrder[i]] = static_cast<std::uint8_t>(in_.Bits(3));
    PrefixCode lengthCode;
    if (!BuildCanonical(lengthCode, codeLengths, 19)) return {Decoded::kBadData, "bad code-length code"};
    std::uint8_t lengths[286 + 32] = {};
    const unsigned total = literalCount + distanceCount;
    for (unsigned i = 0; i < total;) {
      if (in_.Overrun()) return {Decoded::kCutShort, "deflated data cut short"};
      int symbol = lengthCode.Decode(in_);
      if (symbol < 0) return {Decoded::kBadData, "bad code-length code"};
      if (symbol < 16) {
        lengths[i++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      std::uint8_t value = 0;
      unsigned repeat;
      if (symbol == 16) {
        if (i == 0) return {Decoded::kBadData, "repeat with no previous length"};
        value = lengths[i - 1];
        repeat = 3 + in_.Bits(2);
      } else if (symbol == 17) {
        repeat = 3 + in_.Bits(3);
      } else {
        repeat = 11 + in_.Bits(7);
      }
      if (i + repeat > total) return {Decoded::kBadData, "lengths repeat past the end"};
      while (repeat--) lengths[i++] = value;
    }
    if (lengths[256] == 0) return {Decoded::kBadData, "no end-of-block code"};
    if (!BuildCanonical(literals_, lengths, literalCount) ||
        !BuildCanonical(distances_, lengths + literalCount, distanceCount))
      return {Decoded::kBadData, "bad Huffman code"};
    return Codes(literals_, distances_);
  }

  // Format notes: literal/length symbols below 256 are bytes, 256 ends the
  // block, 257-285 are lengths (base and extra bits) followed by a distance
  // symbol (base and extra bits). A distance may not reach before the start
  // of the output.
  Result Codes(const PrefixCode& literals, const PrefixCode& distances) {
    for (;;) {
      if (in_.Overrun()) return {Decoded::kCutShort, "deflated data cut short"};
      if (window_.Failed()) return {Decoded::kSinkFailed, ""};
      int symbol = literals.Decode(in_);
      if (symbol < 0) return {Decoded::kBadData, "bad literal/length code"};
      if (symbol < 256) {
        window_.Literal(static_cast<std::uint8_t>(symbol));
        continue;
      }
      if (symbol == 256) return {};
      unsigned index = static_cast<unsigned>(symbol) - 257;
      if (index >= 29) return {Decoded::kBadData, "bad length code"};
      std::size_t length;
      if (index == 28 && deflate64_) length = 3 + in_.Bits(16);
      else length = kLengthBase[index] + in_.Bits(kLengthExtra[index]);
      int d = distances.Decode(in_);
      if (d < 0 || d >= (deflate64_ ? 32 : 30)) return {Decoded::kBadData, "bad distance code"};
      std::uint32_t distance = kDistanceBase[d] + in_.Bits(kDistanceExtra[d]);
      if (distance > window_.Produced()) return {Decoded::kBadData, "distance too far back"};
      window_.Copy(distance, length);
      if (window_.Full()) return {};
    }
  }

  BitReader in_;
  Window window_;
  bool deflate64_;
  PrefixCode literals_, distances_, fixedLiterals_, fixedDistances_;
  bool fixedBuilt_ = false;
};

}  // namespace

Result Inflate(ByteSource& source, std::uint64_t size, bool deflate64, DataSink& out) {
  return Inflater(source, size, deflate64, out).Run();
}

}  // namespace unpack::zipmethods
