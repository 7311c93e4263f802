// Reduce (methods 2 to 5, compression factors 1 to 4): bytes coded by
// follower sets (each byte's likely successors), and in those bytes a
// DLE-escaped LZ77 of up to 4 KB back.
#include "unpackers/zipmethods/methods.h"
#include "unpackers/zipmethods/window.h"

namespace unpack::zipmethods {

namespace {

constexpr unsigned kDle = 144;

struct FollowerSets {
  std::uint8_t size[256];
  std::uint8_t value[256][32];
};

// Bits of an index into a set of n values (0 for an empty set: none read).
constexpr std::uint8_t kIndexBits[33] = {0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4,
                                         5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

// Format notes: the sets are stored from S(255) down to S(0), each as its
// size in 6 bits (at most 32) and then its values in 8 bits each.
bool ReadFollowerSets(BitReader& in, FollowerSets& sets) {
  for (int j = 255; j >= 0; --j) {
    unsigned n = in.Bits(6);
    if (n > 32) return false;
    sets.size[j] = static_cast<std::uint8_t>(n);
    for (unsigned k = 0; k < n; ++k) sets.value[j][k] = static_cast<std::uint8_t>(in.Bits(8));
  }
  return !in.Overrun();
}

// Format notes: after a byte whose set is empty the next byte is 8 plain
// bits. Else a bit: 1 = 8 plain bits follow; 0 = an index into the set of
// the last byte follows, in as many bits as the set's last index needs
// (at least one). The last byte starts as 0. -1 for an index past the set.
int NextByte(BitReader& in, const FollowerSets& sets, unsigned last) {
  unsigned n = sets.size[last];
  if (n == 0 || in.Bits(1)) return static_cast<int>(in.Bits(8));
  unsigned i = in.Bits(kIndexBits[n]);
  return i < n ? sets.value[last][i] : -1;
}

}  // namespace

// Format notes: the bytes from the sets are plain output except DLE (144):
// DLE 0 is a DLE; DLE V starts a match with length L(V) (the low 7, 6, 5 or
// 4 bits of V for factors 1 to 4); when L(V) is all ones the next byte adds
// to it; then a byte C: the copy starts (the upper 1, 2, 3 or 4 bits of V)
// * 256 + C + 1 back and is length + 3 long. Bytes before the start of the
// output are zeros.
Result Unreduce(ByteSource& source, std::uint64_t size, int factor, DataSink& out) {
  if (factor < 1 || factor > 4) return {Decoded::kBadData, "no such reduce factor"};
  BitReader in(source);
  FollowerSets sets;
  if (!ReadFollowerSets(in, sets)) return {Decoded::kBadData, "bad follower sets"};
  const unsigned lengthMask = 0x7Fu >> (factor - 1);
  Window window(4096, size, out);
  enum { kPlain, kAfterDle, kMoreLength, kDistance } state = kPlain;
  unsigned last = 0, v = 0, length = 0;
  while (!window.Full()) {
    if (in.Overrun()) return {Decoded::kCutShort, "reduced data cut short"};
    if (window.Failed()) return {Decoded::kSinkFailed, ""};
    int next = NextByte(in, sets, last);
    if (next < 0) return {Decoded::kBadData, "bad follower index"};
    unsigned c = last = static_cast<unsigned>(next);
    switch (state) {
      case kPlain:
        if (c == kDle) state = kAfterDle;
        else window.Literal(static_cast<std::uint8_t>(c));
        break;
      case kAfterDle:
        if (c == 0) {
          window.Literal(kDle);
          state = kPlain;
          break;
        }
        v = c;
        length = v & lengthMask;
        state = length == lengthMask ? kMoreLength : kDistance;
        break;
      case kMoreLength:
        length += c;
        state = kDistance;
        break;
      case kDistance:
        window.Copy(((v >> (8 - factor)) << 8) + c + 1, length + 3);
        state = kPlain;
        break;
    }
  }
  window.Flush();
  if (window.Failed()) return {Decoded::kSinkFailed, ""};
  if (in.Overrun()) return {Decoded::kCutShort, "reduced data cut short"};
  return {};
}

}  // namespace unpack::zipmethods
