// Hash-chain match finder over a window of bytes (earlier files of a solid
// archive followed by the file being compressed). Chains link positions
// with the same four bytes; the last position of each three-byte and
// two-byte prefix is kept besides for shorter matches.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexwriter {

class MatchFinder {
 public:
  // maxDistance: the longest copy distance allowed (dictionary size - 1).
  MatchFinder(const std::uint8_t* data, std::size_t size, std::uint32_t maxDistance, int maxChain);

  // Positions below pos are never added.
  void SkipTo(std::size_t pos) {
    if (pos > inserted_) inserted_ = pos;
  }
  // Adds every position below `end` not yet added.
  void InsertUpTo(std::size_t end);

  // Calls visit(distance, length) for candidate matches at pos, nearest
  // first: the last position starting with the same three bytes, the chain
  // of positions starting with the same four, then the last position with
  // the same two bytes. Only candidates longer than
  // every one before them (and than `beat`) are visited, since a farther
  // match must be longer to be worth more. Lengths are capped at maxLength
  // (and at the end of the data).
  template <typename Visit>
  void ForEachCandidate(std::size_t pos, std::uint32_t maxLength, std::uint32_t beat, Visit visit) const;

  std::uint32_t MatchLength(std::size_t pos, std::uint32_t distance, std::uint32_t maxLength) const;

 private:
  std::uint32_t Hash3(const std::uint8_t* p) const {
    return ((static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]) * 2654435761u) >>
           (32 - hashBits_);
  }
  std::uint32_t Hash4(const std::uint8_t* p) const {
    return ((static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
             static_cast<std::uint32_t>(p[2]) << 8 | p[3]) *
            2246822519u) >>
           (32 - hashBits_);
  }
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  const std::uint8_t* data_;
  std::size_t size_;
  std::uint32_t maxDistance_;
  int maxChain_;
  int hashBits_;  // fewer for small dictionaries, where few positions are in reach
  std::size_t inserted_ = 0;
  std::uint32_t chainMask_;
  std::vector<std::uint32_t> head3_;
  std::vector<std::uint32_t> head4_;
  std::vector<std::uint32_t> chain_;  // previous position with the same four-byte hash
  std::vector<std::uint32_t> head2_;
};

inline std::uint32_t MatchFinder::MatchLength(std::size_t pos, std::uint32_t distance, std::uint32_t maxLength) const {
  if (distance == 0 || distance > pos) return 0;
  std::size_t limit = size_ - pos;
  if (limit > maxLength) limit = maxLength;
  const std::uint8_t* a = data_ + pos;
  const std::uint8_t* b = a - distance;
  std::uint32_t n = 0;
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

template <typename Visit>
void MatchFinder::ForEachCandidate(std::size_t pos, std::uint32_t maxLength, std::uint32_t beat, Visit visit) const {
  if (pos + 2 > size_) return;
  std::size_t limit = size_ - pos;
  if (limit > maxLength) limit = maxLength;
  if (beat >= limit) return;
  const std::uint8_t* here = data_ + pos;
  auto consider = [&](std::uint32_t candidate) {
    const std::size_t distance = pos - candidate;
    if (here[beat] != data_[candidate + beat]) return;
    std::uint32_t length = MatchLength(pos, static_cast<std::uint32_t>(distance), maxLength);
    if (length > beat && length >= 3) {
      visit(static_cast<std::uint32_t>(distance), length);
      beat = length;
    }
  };
  if (pos + 3 <= size_) {
    std::uint32_t candidate = head3_[Hash3(here)];
    if (candidate != kNone && candidate < pos && pos - candidate <= maxDistance_) consider(candidate);
    if (beat >= limit) return;
  }
  if (pos + 4 <= size_) {
    std::uint32_t candidate = head4_[Hash4(here)];
    std::uint32_t previous = kNone;
    for (int steps = 0; candidate != kNone && steps < maxChain_; ++steps) {
      if (candidate < pos) {
        if (pos - candidate > maxDistance_) break;
        if (previous != kNone && candidate >= previous) break;  // stale chain entry
        previous = candidate;
        consider(candidate);
        if (beat >= limit) return;
      }
      candidate = chain_[candidate & chainMask_];
    }
  }
  if (beat >= 2) return;
  std::uint32_t pair = static_cast<std::uint32_t>(here[0]) << 8 | here[1];
  std::uint32_t candidate = head2_[pair];
  if (candidate != kNone && candidate < pos && pos - candidate <= maxDistance_) {
    std::uint32_t distance = static_cast<std::uint32_t>(pos - candidate);
    visit(distance, MatchLength(pos, distance, maxLength));
  }
}

}  // namespace vexwriter
