#include "unpackers/zipmethods/prefix_code.h"

#include <algorithm>

namespace unpack::zipmethods {

std::uint16_t ReverseBits(std::uint32_t code, unsigned length) {
  std::uint32_t r = 0;
  for (unsigned i = 0; i < length; ++i) r = (r << 1) | ((code >> i) & 1);
  return static_cast<std::uint16_t>(r);
}

bool PrefixCode::Build(const std::uint8_t* lengths, const std::uint16_t* codes, unsigned count) {
  maxLength_ = 0;
  for (unsigned s = 0; s < count; ++s) {
    if (lengths[s] > 16) return false;
    maxLength_ = std::max<unsigned>(maxLength_, lengths[s]);
  }
  std::fill(std::begin(first_), std::end(first_), 0u);
  second_.clear();
  unsigned secondBits = maxLength_ > kFirstBits ? maxLength_ - kFirstBits : 0;
  secondMask_ = (1u << secondBits) - 1;
  for (unsigned s = 0; s < count; ++s) {
    unsigned len = lengths[s];
    if (len == 0) continue;
    std::uint32_t code = codes[s];
    if (len <= kFirstBits) {
      for (std::uint32_t i = code; i <= kFirstMask; i += 1u << len) first_[i] = s | len << 16;
      continue;
    }
    // A long code: its first kFirstBits bits lead to a second table that
    // the remaining bits index.
    std::uint32_t& lead = first_[code & kFirstMask];
    if (!(lead & kSubTable)) {
      lead = kSubTable | static_cast<std::uint32_t>(second_.size());
      second_.resize(second_.size() + (std::size_t{1} << secondBits), 0);
    }
    std::uint32_t base = lead & 0xFFFF, rest = code >> kFirstBits;
    for (std::uint32_t i = rest; i <= secondMask_; i += 1u << (len - kFirstBits)) second_[base + i] = s | len << 16;
  }
  return second_.size() <= 0x10000;
}

bool BuildCanonical(PrefixCode& table, const std::uint8_t* lengths, unsigned count) {
  unsigned perLength[16] = {};
  for (unsigned s = 0; s < count; ++s) {
    if (lengths[s] > 15) return false;
    ++perLength[lengths[s]];
  }
  perLength[0] = 0;
  std::uint32_t next[16] = {};
  std::int32_t left = 1;  // code space not yet used, in units of the current length
  for (unsigned len = 1; len < 16; ++len) {
    left = left * 2 - static_cast<std::int32_t>(perLength[len]);
    if (left < 0) return false;
    if (len > 1) next[len] = (next[len - 1] + perLength[len - 1]) << 1;
  }
  std::vector<std::uint16_t> codes(count);
  for (unsigned s = 0; s < count; ++s)
    if (lengths[s]) codes[s] = ReverseBits(next[lengths[s]]++, lengths[s]);
  return table.Build(lengths, codes.data(), count);
}

}  // namespace unpack::zipmethods
