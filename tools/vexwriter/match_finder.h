// Hash-chain match finder over a sliding window of bytes (earlier files of a
// solid archive followed by the file being compressed). Chains link
// positions with the same four bytes; the last position of each three-byte
// and two-byte prefix is kept besides for shorter matches (not in the fast
// mode, which keeps the four-byte chains only).
//
// Positions count from the start of the window buffer. When the buffer
// slides, Rebase(offset) moves every stored position down by offset (a
// multiple of the chain size, so chain slots keep their places); positions
// that fall off the front are forgotten.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/vexwriter/match_length.h"

namespace vexwriter {

class MatchFinder {
 public:
  // maxDistance: the longest copy distance allowed (dictionary size - 1).
  MatchFinder(const std::uint8_t* data, std::uint32_t maxDistance, int maxChain, bool fast = false);

  // Bytes data[0 .. end) are valid; matches and hashes never look past end.
  void SetEnd(std::size_t end) { size_ = end; }
  std::size_t End() const { return size_; }
  // The window buffer moved (grew); positions stay as they are.
  void SetData(const std::uint8_t* data) { data_ = data; }
  std::size_t MemoryBytes() const {
    return (head3_.size() + head4_.size() + chain_.size() + head2_.size()) * sizeof(std::uint32_t);
  }

  // Positions below pos are never added.
  void SkipTo(std::size_t pos) {
    if (pos > inserted_) inserted_ = pos;
  }
  // Adds every position below `end` not yet added.
  void InsertUpTo(std::size_t end);
  // Moves every position down by offset (a multiple of ChainSize()).
  void Rebase(std::size_t offset);
  std::uint32_t ChainSize() const { return chainMask_ + 1; }

  // Calls visit(distance, length) for candidate matches at pos, nearest
  // first: the last position starting with the same three bytes, the chain
  // of positions starting with the same four, then the last position with
  // the same two bytes. Only candidates longer than every one before them
  // (and than `beat`) are visited, since a farther match must be longer to
  // be worth more. Lengths are capped at maxLength (and at the end of the
  // data).
  // chain: positions of the four-byte chain to look at (0: the finder's depth).
  // nice: a candidate this long ends the walk (0: only the length cap does).
  template <typename Visit>
  void ForEachCandidate(std::size_t pos, std::uint32_t maxLength, std::uint32_t beat, Visit visit, int chain = 0,
                        std::uint32_t nice = 0) const;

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
  std::size_t size_ = 0;
  std::uint32_t maxDistance_;
  int maxChain_;
  bool fast_;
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
  return CommonPrefix(data_ + pos, data_ + pos - distance, limit);
}

template <typename Visit>
void MatchFinder::ForEachCandidate(std::size_t pos, std::uint32_t maxLength, std::uint32_t beat, Visit visit, int chain,
                                   std::uint32_t nice) const {
  if (chain <= 0) chain = maxChain_;
  if (pos + 2 > size_) return;
  std::size_t limit = size_ - pos;
  if (limit > maxLength) limit = maxLength;
  if (beat >= limit) return;
  // Past `enough` the walk ends; the candidate found is still measured in full.
  const std::uint32_t enough = nice > 0 && nice < limit ? nice : static_cast<std::uint32_t>(limit);
  const std::uint8_t* here = data_ + pos;
  auto consider = [&](std::uint32_t candidate) {
    const std::size_t distance = pos - candidate;
    if (here[beat] != data_[candidate + beat]) return;
    std::uint32_t length = MatchLength(pos, static_cast<std::uint32_t>(distance), static_cast<std::uint32_t>(limit));
    if (length > beat && length >= 3) {
      visit(static_cast<std::uint32_t>(distance), length);
      beat = length;
    }
  };
  if (!fast_ && pos + 3 <= size_) {
    std::uint32_t candidate = head3_[Hash3(here)];
    if (candidate != kNone && candidate < pos && pos - candidate <= maxDistance_) consider(candidate);
    if (beat >= limit) return;
  }
  if (pos + 4 <= size_) {
    std::uint32_t candidate = head4_[Hash4(here)];
    std::uint32_t previous = kNone;
    for (int steps = 0; candidate != kNone && steps < chain; ++steps) {
      if (candidate < pos) {
        if (pos - candidate > maxDistance_) break;
        if (previous != kNone && candidate >= previous) break;  // stale chain entry
        previous = candidate;
        consider(candidate);
        if (beat >= enough) return;
      }
      candidate = chain_[candidate & chainMask_];
    }
  }
  if (fast_ || beat >= 2) return;
  std::uint32_t pair = static_cast<std::uint32_t>(here[0]) << 8 | here[1];
  std::uint32_t candidate = head2_[pair];
  if (candidate != kNone && candidate < pos && pos - candidate <= maxDistance_) {
    std::uint32_t distance = static_cast<std::uint32_t>(pos - candidate);
    visit(distance, MatchLength(pos, distance, static_cast<std::uint32_t>(limit)));
  }
}

}  // namespace vexwriter
