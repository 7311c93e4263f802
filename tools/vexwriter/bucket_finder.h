// Match finder of the fast levels: a hash table of buckets, each holding the
// last kWays positions whose five bytes hash to it, newest first. A lookup
// and an insert touch one bucket (half a cache line) and no chain; each slot
// keeps eight more bits of the hash beside the position, so most positions
// of other strings are passed over without reading the data. Five bytes
// rather than four keep the buckets of common four-byte strings (zeros,
// opcodes, words) from pushing out the positions of longer matches; a
// small table of the last position of each three-byte hash adds the near
// three- and four-byte matches programs are full of.
//
// The interface is MatchFinder's: positions count from the start of the
// window buffer, Rebase follows a slide of the buffer.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tools/vexwriter/match_length.h"

namespace vexwriter {

template <bool kFarTable>
class BucketFinder {
 public:
  static constexpr int kWays = 8;
  // maxDistance: the longest copy distance allowed; ways: slots looked at
  // per position (1 to kWays). kFarTable adds the table of the last
  // position of each eight-byte hash, which finds long matches the buckets
  // have lost.
  BucketFinder(const std::uint8_t* data, std::uint32_t maxDistance, int ways)
      : data_(data),
        maxDistance_(maxDistance),
        ways_(ways < 1       ? 1
              : ways > kWays ? kWays
                             : ways) {
    // About a slot for every position in reach, at most 2^16 buckets (2 MB).
    while (bucketBits_ < 16 && (std::uint64_t{kWays} << bucketBits_) <= maxDistance_) ++bucketBits_;
    table_.assign(std::size_t{kWays} << bucketBits_, kNone);
    near_.assign(std::size_t{1} << kNearBits, kNone);
    if (kFarTable) far_.assign(std::size_t{1} << (bucketBits_ + 1), kNone);  // 512 KB for a whole dictionary
  }

  void SetEnd(std::size_t end) { size_ = end; }
  std::size_t End() const { return size_; }
  // The window buffer moved (grew); positions stay as they are.
  void SetData(const std::uint8_t* data) { data_ = data; }
  // Moves every position down by offset (the window slid); positions that
  // fall off the front are forgotten.
  void Rebase(std::size_t offset) {
    auto move = [offset](std::vector<std::uint32_t>& table) {
      for (std::uint32_t& s : table)
        if (s != kNone) s = (s & kPositionMask) < offset ? kNone : static_cast<std::uint32_t>(s - offset);
    };
    move(table_);
    move(near_);
    move(far_);
    inserted_ = inserted_ > offset ? inserted_ - offset : 0;
    size_ = size_ > offset ? size_ - offset : 0;
  }
  std::size_t MemoryBytes() const { return (table_.size() + near_.size() + far_.size()) * sizeof(std::uint32_t); }

  // Positions below pos are never added.
  void SkipTo(std::size_t pos) {
    if (pos > inserted_) inserted_ = pos;
  }
  // Adds every position below `end` not yet added.
  void InsertUpTo(std::size_t end) {
    if (end + kHashBytes > size_) end = size_ >= kHashBytes ? size_ - kHashBytes + 1 : 0;
    for (; inserted_ < end; ++inserted_) {
      // The bucket a few positions on is loaded meanwhile.
      if (inserted_ + kAhead + kHashBytes <= size_) __builtin_prefetch(Bucket(Hash(inserted_ + kAhead)), 1);
      if (kFarTable && inserted_ + kAhead + 8 <= size_) __builtin_prefetch(&far_[FarIndex(inserted_ + kAhead)], 1);
      const std::uint32_t h = Hash(inserted_);
      std::uint32_t* slot = Bucket(h);
      std::uint32_t older[kWays - 1];  // a fixed-size copy: a few moves, no call
      __builtin_memcpy(older, slot, sizeof older);
      __builtin_memcpy(slot + 1, older, sizeof older);
      slot[0] = (h & 0xFF) << 24 | static_cast<std::uint32_t>(inserted_);
      near_[Hash3(inserted_)] = static_cast<std::uint32_t>(inserted_);
      if (kFarTable && inserted_ + 8 <= size_) {
        const std::uint32_t h8 = Hash8(inserted_);
        far_[h8 >> 8] = (h8 & 0xFF) << 24 | static_cast<std::uint32_t>(inserted_);
      }
    }
  }
  // MatchFinder::ForEachCandidate over the bucket's slots whose tag agrees
  // (`chain` of them, 0: the finder's ways), newest first, for matches of
  // four bytes or more; without one, the last position with the same three
  // bytes (up to kNearReach back).
  template <typename Visit>
  void ForEachCandidate(std::size_t pos, std::uint32_t maxLength, std::uint32_t beat, Visit visit, int chain = 0,
                        std::uint32_t nice = 0) const;

  std::uint32_t MatchLength(std::size_t pos, std::uint32_t distance, std::uint32_t maxLength) const {
    if (distance == 0 || distance > pos) return 0;
    std::size_t limit = size_ - pos;
    if (limit > maxLength) limit = maxLength;
    return CommonPrefix(data_ + pos, data_ + pos - distance, limit);
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static constexpr std::size_t kHashBytes = 5;  // bytes a bucket's hash covers
  static constexpr std::size_t kAhead = 16;
  static constexpr std::uint32_t kNearReach = 8192;  // farthest copy a three-byte match may have
  static constexpr int kNearBits = 14;
  static constexpr std::uint32_t kPositionMask = 0xFFFFFF;  // windows stay below 16 MB

  // The bucket index in the high bits, the slot's tag in the low eight.
  std::uint32_t Hash(std::size_t pos) const {
    // Eight bytes read at once where they are there; the hash is of the first five.
    std::uint64_t v = 0;
    if (pos + 8 <= size_) __builtin_memcpy(&v, data_ + pos, 8);
    else __builtin_memcpy(&v, data_ + pos, kHashBytes);
    return static_cast<std::uint32_t>(((v << (64 - 8 * kHashBytes)) * 0x9E3779B97F4A7C15ull) >> (56 - bucketBits_));
  }
  std::uint32_t Hash3(std::size_t pos) const {
    std::uint32_t v;
    __builtin_memcpy(&v, data_ + pos, 4);
    return ((v << 8) * 2654435761u) >> (32 - kNearBits);
  }
  // The far slot's index in the high bits, its tag in the low eight.
  std::uint32_t Hash8(std::size_t pos) const {
    std::uint64_t v;
    __builtin_memcpy(&v, data_ + pos, 8);
    return static_cast<std::uint32_t>((v * 0x9E3779B97F4A7C15ull) >> (56 - (bucketBits_ + 1)));
  }
  std::uint32_t FarIndex(std::size_t pos) const { return Hash8(pos) >> 8; }
  std::uint32_t* Bucket(std::uint32_t hash) { return &table_[(hash >> 8) * kWays]; }
  // Bit i set for each slot i before the first empty one whose tag is `tag`.
  static std::uint32_t TaggedSlots(const std::uint32_t* slot, std::uint32_t tag) {
    std::uint32_t tagged = 0, empty = 0;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi32(static_cast<int>(tag));
    const __m128i none = _mm_set1_epi32(-1);
    for (int i = 0; i < kWays; i += 4) {
      const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slot + i));
      tagged |=
          static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_srli_epi32(four, 24), want))))
          << i;
      empty |= static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, none)))) << i;
    }
#else
    for (int i = 0; i < kWays; ++i) {
      tagged |= static_cast<std::uint32_t>(slot[i] >> 24 == tag) << i;
      empty |= static_cast<std::uint32_t>(slot[i] == kNone) << i;
    }
#endif
    return empty ? tagged & ((empty & (0u - empty)) - 1) : tagged;
  }
  const std::uint32_t* Bucket(std::uint32_t hash) const { return &table_[(hash >> 8) * kWays]; }

  const std::uint8_t* data_;
  std::size_t size_ = 0;
  std::uint32_t maxDistance_;
  int ways_;
  int bucketBits_ = 6;
  std::size_t inserted_ = 0;
  std::vector<std::uint32_t> table_;
  std::vector<std::uint32_t> near_;  // the last position of each three-byte hash
  std::vector<std::uint32_t> far_;   // the last position of each eight-byte hash, with a tag (or none)
};

template <bool kFarTable>
template <typename Visit>
void BucketFinder<kFarTable>::ForEachCandidate(std::size_t pos, std::uint32_t maxLength, std::uint32_t beat,
                                               Visit visit, int chain, std::uint32_t nice) const {
  if (chain <= 0 || chain > ways_) chain = ways_;
  if (pos + kHashBytes > size_) return;
  std::size_t limit = size_ - pos;
  if (limit > maxLength) limit = maxLength;
  if (beat >= limit) return;
  // Past `enough` the walk ends; the candidate found is still measured in full.
  const std::uint32_t enough = nice > 0 && nice < limit ? nice : static_cast<std::uint32_t>(limit);
  const std::uint8_t* here = data_ + pos;
  const std::uint32_t h = Hash(pos);
  const std::uint32_t tag = h & 0xFF;
  const std::uint32_t* slot = Bucket(h);
  for (std::uint32_t tagged = TaggedSlots(slot, tag); tagged != 0 && chain > 0; tagged &= tagged - 1) {
    const std::uint32_t s = slot[__builtin_ctz(tagged)];
    --chain;
    const std::uint32_t candidate = s & kPositionMask;
    if (candidate >= pos) continue;
    if (pos - candidate > maxDistance_) break;  // the slots after it are older
    if (here[beat] != data_[candidate + beat]) continue;
    const std::uint32_t length = CommonPrefix(here, data_ + candidate, limit);
    if (length > beat && length >= 4) {
      visit(static_cast<std::uint32_t>(pos - candidate), length);
      beat = length;
      if (beat >= enough) return;
    }
  }
  if (kFarTable && beat < 8 && pos + 8 <= size_) {
    // No match of eight bytes among the newest: the last position with the
    // same eight bytes, however many came since.
    const std::uint32_t h8 = Hash8(pos);
    const std::uint32_t s = far_[h8 >> 8];
    const std::uint32_t candidate = s & kPositionMask;
    if (s != kNone && s >> 24 == (h8 & 0xFF) && candidate < pos && pos - candidate <= maxDistance_ &&
        here[beat] == data_[candidate + beat]) {
      const std::uint32_t length = CommonPrefix(here, data_ + candidate, limit);
      if (length > beat && length >= 4) {
        visit(static_cast<std::uint32_t>(pos - candidate), length);
        beat = length;
      }
    }
  }
  if (beat >= 4) return;
  // Nothing of four bytes or more: the last position with the same three
  // bytes, when a match of three can be coded there.
  const std::uint32_t candidate = near_[Hash3(pos)];
  if (candidate != kNone && candidate < pos && pos - candidate <= std::min(kNearReach, maxDistance_)) {
    const std::uint32_t length = CommonPrefix(here, data_ + candidate, limit);
    if (length > beat && length >= 3) visit(static_cast<std::uint32_t>(pos - candidate), length);
  }
}

}  // namespace vexwriter
