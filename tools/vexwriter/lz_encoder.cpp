#include "tools/vexwriter/lz_encoder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#if defined(__linux__)
#include <sched.h>
#endif

#include "tools/vexwriter/bit_writer.h"
#include "tools/vexwriter/bucket_finder.h"
#include "tools/vexwriter/huffman.h"
#include "tools/vexwriter/match_finder.h"
#include "tools/vexwriter/table_writer.h"

namespace vexwriter {

namespace {

constexpr std::uint16_t kMostBlockSymbols = 32767;  // the 15-bit count of a block

struct Symbol {
  std::uint16_t main;
  std::int16_t length;  // length symbol, -1 for a literal
  std::uint32_t extra;  // extra distance bits
  std::uint8_t extraBits;
};

struct RecentDistances {
  std::uint32_t value[4] = {0, 0, 0, 0};
  int newest = 0;

  std::uint32_t Get(int k) const { return value[(newest - k + 4) & 3]; }
  void Reuse(int k) {
    std::uint32_t used = Get(k);
    for (int j = k; j >= 1; --j) value[(newest - j + 4) & 3] = value[(newest - j + 1 + 4) & 3];
    value[newest] = used;
  }
  void Push(std::uint32_t stored) {
    newest = (newest + 1) & 3;
    value[newest] = stored;
  }
};

std::uint32_t NewDistanceBase(std::uint32_t stored) { return stored <= 255 ? 2 : stored <= 8191 ? 3 : 4; }
std::uint32_t ReuseBase(int k) { return k <= 1 ? 2 : 3; }

// Estimated bit costs, in 1/16 bit, from the previous block's code lengths.
struct Costs {
  std::uint32_t main[kMainSymbols];
  std::uint32_t length[kLengthSymbols];
  std::uint32_t averageLiteral = 8 * 16;  // per literal, weighted by how often each occurs

  void SetDefaults() {
    for (int s = 0; s < 256; ++s) main[s] = 8 * 16;
    for (int s = 256; s < kMainSymbols; ++s) main[s] = 6 * 16;
    for (int s = 0; s < kLengthSymbols; ++s) length[s] = (s < 16 ? 4 : 7) * 16;
    averageLiteral = 8 * 16;
  }
  void SetFrom(const std::vector<std::uint8_t>& mainLengths, const std::vector<std::uint8_t>& lengthLengths,
               const std::vector<std::uint32_t>& mainFrequencies) {
    for (int s = 0; s < kMainSymbols; ++s) main[s] = (mainLengths[s] ? mainLengths[s] : 12) * 16;
    for (int s = 0; s < kLengthSymbols; ++s) length[s] = (lengthLengths[s] ? lengthLengths[s] : 12) * 16;
    SetAverageLiteral(mainFrequencies);
  }
  void SetAverageLiteral(const std::vector<std::uint32_t>& frequencies) {
    std::uint64_t bits = 0, count = 0;
    for (int s = 0; s < 256; ++s) {
      bits += std::uint64_t{frequencies[s]} * main[s];
      count += frequencies[s];
    }
    averageLiteral = count ? static_cast<std::uint32_t>(bits / count) : 8 * 16;
  }
  // Literal costs from byte counts (-log2 of each byte's share), for a first
  // block that has no block before it.
  void SetLiteralsFromCounts(const std::uint8_t* data, std::size_t count) {
    if (count == 0) return;
    std::vector<std::uint32_t> frequencies(256, 0);
    for (std::size_t i = 0; i < count; ++i) ++frequencies[data[i]];
    for (int s = 0; s < 256; ++s) {
      const double share = frequencies[s] ? static_cast<double>(frequencies[s]) / static_cast<double>(count) : 0.0;
      main[s] = share > 0 ? std::min<std::uint32_t>(12 * 16, static_cast<std::uint32_t>(-std::log2(share) * 16 + 8))
                          : 12 * 16;
    }
    SetAverageLiteral(frequencies);
  }
};

struct Choice {
  std::uint32_t length = 0;    // 0: literal
  std::uint32_t distance = 0;  // copy distance
  int reuse = -1;              // recent-distance index, or -1 for a new distance
  std::int32_t gain = 0;       // bits saved against literals, 1/16 bit
};

// A choice as a segment keeps it until it is coded. A run of literals is
// one step: length 0 and the number of literals in `distance`.
struct Step {
  std::uint32_t distance;
  std::uint16_t length;
  std::int16_t reuse;
};

// The symbol of a choice; the recent distances follow it.
Symbol Encode(const Choice& c, RecentDistances& recent) {
  if (c.reuse >= 0) {
    recent.Reuse(c.reuse);
    return {static_cast<std::uint16_t>(kFirstReuse + c.reuse), static_cast<std::int16_t>(c.length - ReuseBase(c.reuse)),
            0, 0};
  }
  std::uint32_t stored = c.distance - 1;
  int d = DistanceClass(stored);
  recent.Push(stored);
  Symbol s{static_cast<std::uint16_t>(kFirstDistance + d),
           static_cast<std::int16_t>(c.length - NewDistanceBase(stored)), 0, 0};
  if (d >= 2) {
    s.extraBits = static_cast<std::uint8_t>(d - 1);
    s.extra = stored - (1u << (d - 1));
  }
  return s;
}

// A match chosen under other recent distances (a segment parsed on its own)
// as the recent distances really are: its reuse index, another index with
// the same distance, or a new distance; length 0 when none can code it.
Choice Resolve(Choice c, const RecentDistances& recent) {
  const std::uint32_t stored = c.distance - 1;
  auto fits = [&](int k) {
    return recent.Get(k) == stored && c.length >= ReuseBase(k) && c.length <= 255 + ReuseBase(k);
  };
  if (c.reuse >= 0 && fits(c.reuse)) return c;
  for (int k = 0; k < 4; ++k)
    if (fits(k)) {
      c.reuse = k;
      return c;
    }
  const std::uint32_t base = NewDistanceBase(stored);
  c.reuse = -1;
  if (c.length < base || c.length > 255 + base) c.length = 0;
  return c;
}

// The parse over the window buffer. Positions count from the buffer's start;
// Rebase follows a slide of the buffer. A parse stops at `until` (the data
// past it is kept as look-ahead) or when the block is full.
template <typename Finder>
class Parser {
 public:
  Parser(const std::uint8_t* data, Finder& finder, const CompressOptions& options)
      : data_(data), finder_(finder), options_(options), maxDistance_((1u << (10 + options.dictionaryParameter)) - 1) {}

  std::size_t Position() const { return pos_; }
  // Choices go to `choices` instead of symbols to the block.
  void SetChoiceSink(std::vector<Step>* choices) { choices_ = choices; }
  void SetData(const std::uint8_t* data) { data_ = data; }
  // Bytes before pos are not coded (dictionary only).
  void SkipTo(std::size_t pos) {
    pos_ = pos;
    // Earlier positions are out of reach of every match.
    finder_.SkipTo(pos > maxDistance_ ? pos - maxDistance_ : 0);
    ahead_ = false;
    pending_.clear();
    pendingAt_ = 0;
  }
  void Rebase(std::size_t offset) {
    pos_ -= offset;
    sumsFrom_ = pos_;
    literalSums_.assign(1, 0);
  }
  void StartBlock(const Costs& costs) {
    costs_ = &costs;
    sumsFrom_ = pos_;
    literalSums_.assign(1, 0);
  }

  void Parse(std::vector<Symbol>& out, std::size_t maxSymbols, std::size_t until, RecentDistances& recent) {
    if (options_.optimal && !options_.preferReuse && !options_.fast) ParseOptimal(out, maxSymbols, until, recent);
    else if (options_.fast && !options_.preferReuse && !options_.literalsOnly)
      ParseFast(out, maxSymbols, until, recent);
    else ParseLazy(out, maxSymbols, until, recent);
  }

 private:
  std::size_t Size() const { return finder_.End(); }

  // Lazy matching priced with the block's costs: a match is kept unless the
  // next byte starts a better one (or the one after next a much better one).
  void ParseLazy(std::vector<Symbol>& out, std::size_t maxSymbols, std::size_t until, RecentDistances& recent) {
    while (pos_ < until && out.size() < maxSymbols) {
      finder_.InsertUpTo(pos_);
      Choice here = ahead_ ? next_ : Best(pos_, recent);
      // The look-ahead choice, kept when a literal is taken: a literal leaves
      // the recent distances as they are, so it is still the best one there.
      ahead_ = false;
      if (here.length > 0 && options_.lazy && !(options_.preferReuse && here.reuse >= 0) && pos_ + 1 < Size()) {
        finder_.InsertUpTo(pos_ + 1);
        next_ = Best(pos_ + 1, recent);
        if (next_.gain > here.gain) {
          here.length = 0;
          ahead_ = true;
        } else if (here.length < 32 && pos_ + 2 < Size()) {
          // Two literals and a match at pos + 2 may still be better.
          finder_.InsertUpTo(pos_ + 2);
          Choice later = Best(pos_ + 2, recent);
          if (later.gain > here.gain + 16 * 2) here.length = 0;
        }
      }
      Emit(out, here, recent);
    }
  }

  // Fast matching: the longest of the recent distances and a short chain
  // walk, weighed with the block's average literal cost; greedy, or lazy by
  // one byte.
  void ParseFast(std::vector<Symbol>& out, std::size_t maxSymbols, std::size_t until, RecentDistances& recent) {
    while (pos_ < until && out.size() < maxSymbols) {
      // Data where nothing has matched for long (packed or random bytes) is
      // searched at every few positions only, more sparsely the longer it
      // lasts; the bytes between are literals, and a match ends the skipping.
      if (misses_ >= kSkipAfter && !ahead_) {
        const std::size_t skip = std::min<std::size_t>(1 + ((misses_ - kSkipAfter) >> 5), kMostSkipped);
        for (std::size_t n = 0; n < skip && pos_ + 1 < until && out.size() < maxSymbols; ++n) {
          Emit(out, Choice{}, recent);
          ++misses_;
        }
        finder_.SkipTo(pos_);
      }
      finder_.InsertUpTo(pos_);
      Choice here = ahead_ ? next_ : FastBest(pos_, recent);
      misses_ = here.length > 0 ? 0 : misses_ + 1;
      ahead_ = false;
      if (here.length > 0 && options_.lazy && here.length < options_.niceLength && pos_ + 1 < Size()) {
        finder_.InsertUpTo(pos_ + 1);
        // After a good match a shorter search is enough.
        next_ = FastBest(pos_ + 1, recent, here.length >= kGoodLength ? options_.maxChain / 4 : 0);
        if (next_.gain > here.gain + kLazyMargin) {
          here.length = 0;
          ahead_ = true;
        }
      }
      Emit(out, here, recent);
      // Inside a long match of a greedy parse only the last positions are
      // worth adding (at the low levels already in a shorter one).
      if (here.length > std::min<std::uint32_t>(32, options_.niceLength)) finder_.SkipTo(pos_ - 8);
    }
  }

  // Chooses, over stretches of up to kChunk bytes, the cheapest path of
  // literals and matches under the block's costs (recent distances follow
  // each path). What is left of a path when a block fills up starts the
  // next block.
  void ParseOptimal(std::vector<Symbol>& out, std::size_t maxSymbols, std::size_t until, RecentDistances& recent) {
    while (out.size() < maxSymbols) {
      if (pendingAt_ == pending_.size()) {
        if (pos_ >= until) return;
        pending_ = CheapestPath(recent);
        pendingAt_ = 0;
      }
      Emit(out, pending_[pendingAt_++], recent);
    }
  }

  void Emit(std::vector<Symbol>& out, const Choice& c, RecentDistances& recent) {
    if (choices_) {
      // A segment parsed on its own: the choices are resolved later.
      if (c.length == 0) {
        if (!choices_->empty() && choices_->back().length == 0 && choices_->back().distance < 0xFFFFFFFFu)
          ++choices_->back().distance;
        else choices_->push_back({1, 0, -1});
        ++pos_;
        return;
      }
      choices_->push_back({c.distance, static_cast<std::uint16_t>(c.length), static_cast<std::int16_t>(c.reuse)});
      if (c.reuse >= 0) recent.Reuse(c.reuse);
      else recent.Push(c.distance - 1);
      pos_ += c.length;
      return;
    }
    if (c.length == 0) {
      out.push_back({data_[pos_], -1, 0, 0});
      ++pos_;
      return;
    }
    out.push_back(Encode(c, recent));
    pos_ += c.length;
  }

  static constexpr std::size_t kChunk = 4096;
  static constexpr std::uint32_t kNiceLength = 128;  // taken at once, ending the stretch
  static constexpr std::int32_t kUnreached = 0x7FFFFFFF;

  struct Node {
    std::int32_t cost = kUnreached;
    std::uint32_t from = 0;  // node this one is reached from
    Choice step;             // literal (length 0) or match that reaches it
    RecentDistances recent;  // recent distances after the step
  };

  void Relax(std::size_t to, std::int32_t cost, std::size_t from, const Choice& step) {
    Node& n = nodes_[to];
    if (cost >= n.cost) return;
    n.cost = cost;
    n.from = static_cast<std::uint32_t>(from);
    n.step = step;
    n.recent = nodes_[from].recent;
    if (step.length == 0) return;
    if (step.reuse >= 0) n.recent.Reuse(step.reuse);
    else n.recent.Push(step.distance - 1);
  }

  std::vector<Choice> CheapestPath(const RecentDistances& start) {
    const std::size_t base = pos_;
    std::size_t end = std::min(Size(), base + kChunk);
    nodes_.assign(end - base + 260, Node{});
    nodes_[0].cost = 0;
    nodes_[0].recent = start;
    for (std::size_t i = 0; base + i < end; ++i) {
      const std::size_t p = base + i;
      const std::int32_t here = nodes_[i].cost;
      finder_.InsertUpTo(p);
      Relax(i + 1, here + static_cast<std::int32_t>(costs_->main[data_[p]]), i, Choice{});
      if (options_.literalsOnly) continue;
      const RecentDistances recent = nodes_[i].recent;
      std::uint32_t longest = 0;
      for (int k = 0; k < 4; ++k) {
        std::uint32_t distance = recent.Get(k) + 1;
        if (distance > p || distance > maxDistance_) continue;
        std::uint32_t length = finder_.MatchLength(p, distance, 255 + ReuseBase(k));
        for (std::uint32_t l = ReuseBase(k); l <= length; ++l)
          Relax(i + l, here + ReuseCost(k, l), i, Choice{l, distance, k, 0});
        longest = std::max(longest, length);
      }
      // Lengths up to `covered` already have a cheaper way: a recent
      // distance or a nearer candidate.
      std::uint32_t covered = std::max<std::uint32_t>(longest, 1);
      finder_.ForEachCandidate(p, 259, covered, [&](std::uint32_t distance, std::uint32_t length) {
        const std::uint32_t stored = distance - 1;
        const std::uint32_t lengthBase = NewDistanceBase(stored);
        if (length > 255 + lengthBase) length = 255 + lengthBase;
        for (int k = 0; k < 4; ++k)
          if (recent.Get(k) == stored) {
            covered = std::max(covered, length);
            return;
          }
        for (std::uint32_t l = std::max(covered + 1, lengthBase); l <= length; ++l)
          Relax(i + l, here + NewDistanceCost(stored, l), i, Choice{l, distance, -1, 0});
        covered = std::max(covered, length);
        longest = std::max(longest, length);
      });
      if (longest >= kNiceLength) {
        // A long match is taken as it stands: the stretch ends after it.
        end = p + longest;
        break;
      }
    }
    std::vector<Choice> path;
    for (std::size_t at = end - base; at != 0; at = nodes_[at].from) path.push_back(nodes_[at].step);
    std::reverse(path.begin(), path.end());
    return path;
  }

  // Cost of coding data[from .. from + length) as literals, from running
  // sums over the block (the costs stay fixed within a block).
  std::int32_t LiteralCost(std::size_t from, std::uint32_t length) {
    if (from - sumsFrom_ > (1u << 16)) {
      // Positions well behind `from` are not asked for again: drop their sums
      // (all of them when the parse has passed every position summed).
      const std::size_t drop = std::min(from - sumsFrom_ - 16, literalSums_.size() - 1);
      const std::uint64_t at = literalSums_[drop];
      literalSums_.erase(literalSums_.begin(), literalSums_.begin() + static_cast<std::ptrdiff_t>(drop));
      for (std::uint64_t& v : literalSums_) v -= at;
      sumsFrom_ += drop;
    }
    const std::size_t end = from + length;
    while (sumsFrom_ + literalSums_.size() <= end) {
      const std::size_t at = sumsFrom_ + literalSums_.size() - 1;
      literalSums_.push_back(literalSums_.back() + costs_->main[data_[at]]);
    }
    return static_cast<std::int32_t>(literalSums_[end - sumsFrom_] - literalSums_[from - sumsFrom_]);
  }

  std::int32_t NewDistanceCost(std::uint32_t stored, std::uint32_t length) const {
    int d = DistanceClass(stored);
    std::uint32_t lengthSymbol = length - NewDistanceBase(stored);
    return costs_->main[kFirstDistance + d] + (d >= 2 ? (d - 1) * 16 : 0) + costs_->length[lengthSymbol];
  }

  std::int32_t ReuseCost(int k, std::uint32_t length) const {
    return costs_->main[kFirstReuse + k] + costs_->length[length - ReuseBase(k)];
  }

  // A candidate match as a new distance: its length cut to what the code
  // holds; false when too short, or when the distance is a recent one (then
  // it was weighed as a reuse already).
  static bool CodableAsNewDistance(std::uint32_t distance, std::uint32_t& length, const RecentDistances& recent) {
    const std::uint32_t stored = distance - 1;
    const std::uint32_t base = NewDistanceBase(stored);
    if (length > 255 + base) length = 255 + base;
    if (length < base) return false;
    for (int k = 0; k < 4; ++k)
      if (recent.Get(k) == stored) return false;
    return true;
  }

  static void Consider(Choice& best, Choice candidate) {
    if (candidate.gain > best.gain || (candidate.gain == best.gain && candidate.length > best.length)) best = candidate;
  }

  Choice Best(std::size_t pos, const RecentDistances& recent) {
    Choice best;
    if (options_.literalsOnly) return best;
    // Recent distances first: they are the cheapest to code.
    Choice longestReuse;
    for (int k = 0; k < 4; ++k) {
      std::uint32_t distance = recent.Get(k) + 1;
      if (distance > pos || distance > maxDistance_) continue;
      std::uint32_t length = finder_.MatchLength(pos, distance, 255 + ReuseBase(k));
      if (length < ReuseBase(k)) continue;
      Consider(best, Choice{length, distance, k, LiteralCost(pos, length) - ReuseCost(k, length)});
      if (length > longestReuse.length) longestReuse = Choice{length, distance, k, 1};
    }
    // Forced mode: any reuse match is taken, whatever it costs.
    if (options_.preferReuse && longestReuse.length > 0) return longestReuse;
    // A new distance must be longer than the best reuse match to pay.
    finder_.ForEachCandidate(pos, 259, best.length, [&](std::uint32_t distance, std::uint32_t length) {
      if (!CodableAsNewDistance(distance, length, recent)) return;
      Consider(best, Choice{length, distance, -1, LiteralCost(pos, length) - NewDistanceCost(distance - 1, length)});
    });
    if (best.gain <= 0) best.length = 0;
    return best;
  }

  static constexpr std::uint32_t kGoodLength = 16;
  // The match one byte on replaces the one here only when it saves a bit
  // more: the two are weighed with average costs, and the literal it costs
  // is not always as cheap as the average.
  static constexpr std::int32_t kLazyMargin = 16;

  Choice FastBest(std::size_t pos, const RecentDistances& recent, int chain = 0) {
    Choice best;
    const std::int32_t literal = static_cast<std::int32_t>(costs_->averageLiteral);
    // A reuse match has two bytes or more: most are ruled out by the first two.
    const bool twoBytes = pos + 2 <= finder_.End();
    std::uint16_t first = 0;
    if (twoBytes) std::memcpy(&first, data_ + pos, 2);
    for (int k = 0; k < 4; ++k) {
      std::uint32_t distance = recent.Get(k) + 1;
      if (distance > pos || distance > maxDistance_) continue;
      if (twoBytes) {
        std::uint16_t there;
        std::memcpy(&there, data_ + pos - distance, 2);
        if (there != first) continue;
      }
      std::uint32_t length = finder_.MatchLength(pos, distance, 255 + ReuseBase(k));
      if (length < ReuseBase(k)) continue;
      Consider(best, Choice{length, distance, k, static_cast<std::int32_t>(length) * literal - ReuseCost(k, length)});
    }
    if (best.length >= options_.niceLength) return best;
    finder_.ForEachCandidate(
        pos, 259, best.length,
        [&](std::uint32_t distance, std::uint32_t length) {
          if (!CodableAsNewDistance(distance, length, recent)) return;
          Consider(best, Choice{length, distance, -1,
                                static_cast<std::int32_t>(length) * literal - NewDistanceCost(distance - 1, length)});
        },
        chain, options_.niceLength);
    if (best.gain <= 0) best.length = 0;
    return best;
  }

  static constexpr std::size_t kSkipAfter = 256;   // literals in a row before positions are skipped
  static constexpr std::size_t kMostSkipped = 64;  // the sparsest search: one position in this many
  std::size_t misses_ = 0;                         // positions in a row where nothing matched

  const std::uint8_t* data_;
  Finder& finder_;
  CompressOptions options_;
  std::uint32_t maxDistance_;
  std::size_t pos_ = 0;
  const Costs* costs_ = nullptr;
  std::size_t sumsFrom_ = 0;
  std::vector<std::uint64_t> literalSums_{0};  // literalSums_[i]: cost of data[sumsFrom_, sumsFrom_ + i)
  std::vector<Node> nodes_;
  std::vector<Choice> pending_;  // the cheapest path being followed
  std::size_t pendingAt_ = 0;
  bool ahead_ = false;  // next_ holds the choice at pos_
  Choice next_;
  std::vector<Step>* choices_ = nullptr;
};

struct BlockCodes {
  std::vector<std::uint8_t> mainLengths, lengthLengths;
  std::vector<std::uint32_t> mainFrequencies;
};

BlockCodes CodeLengthsOf(const Symbol* first, const Symbol* last) {
  std::vector<std::uint32_t> mainFrequencies(kMainSymbols, 0), lengthFrequencies(kLengthSymbols, 0);
  for (const Symbol* p = first; p != last; ++p) {
    const Symbol& s = *p;
    ++mainFrequencies[s.main];
    if (s.length >= 0) ++lengthFrequencies[s.length];
  }
  BlockCodes codes;
  codes.mainLengths = LimitedCodeLengths(mainFrequencies, kTableBits);
  codes.lengthLengths = LimitedCodeLengths(lengthFrequencies, kTableBits);
  // A block without matches still sends a length table: one symbol of one bit.
  if (std::all_of(codes.lengthLengths.begin(), codes.lengthLengths.end(), [](std::uint8_t l) { return l == 0; }))
    codes.lengthLengths[0] = 1;
  codes.mainFrequencies = std::move(mainFrequencies);
  return codes;
}

void WriteBlock(BitWriter& out, const Symbol* first, const Symbol* last, const BlockCodes& lengths,
                CompressStats* stats) {
  std::vector<std::uint32_t> mainCodes, lengthCodes;
  WriteTable(out, lengths.mainLengths, kMainSymbols - 1, mainCodes);
  WriteTable(out, lengths.lengthLengths, kLengthSymbols - 1, lengthCodes);
  out.Put(static_cast<std::uint32_t>(last - first), 15);
  for (const Symbol* p = first; p != last; ++p) {
    const Symbol& s = *p;
    out.Put(mainCodes[s.main], lengths.mainLengths[s.main]);
    if (s.extraBits) out.Put(s.extra, s.extraBits);
    if (s.length >= 0) out.Put(lengthCodes[s.length], lengths.lengthLengths[s.length]);
  }
  if (!stats) return;
  ++stats->blocks;
  for (const Symbol* p = first; p != last; ++p) {
    const Symbol& s = *p;
    if (s.main < 256) ++stats->literals;
    else if (s.main < kFirstDistance) ++stats->reuse[s.main - kFirstReuse];
    else ++stats->distanceClass[s.main - kFirstDistance];
  }
  for (std::uint8_t l : lengths.mainLengths) stats->longestCode = std::max<std::uint32_t>(stats->longestCode, l);
  for (std::uint8_t l : lengths.lengthLengths) stats->longestCode = std::max<std::uint32_t>(stats->longestCode, l);
}

// Where a run of symbols is best cut into blocks. The symbols are counted
// in chunks; a range of chunks is cut in two where the estimated size of
// both halves (the entropy of their symbols and their tables) is below the
// whole range's, and the halves are cut again the same way. Programs change
// their statistics section by section (code, tables, strings, zeros).
class BlockSplitter {
 public:
  static constexpr std::size_t kChunk = 1024;

  BlockSplitter() {
    for (std::uint32_t n = 1; n < kTable; ++n) symbolBits_[n] = static_cast<std::int32_t>(kTableSymbol - NLog2N(n));
  }

  // Ends of the blocks symbols[0, count) is cut into (the last is count).
  std::vector<std::size_t> Ends(const Symbol* symbols, std::size_t count) {
    const std::size_t chunks = (count + kChunk - 1) / kChunk;
    prefix_.assign((chunks + 1) * kRow, 0);
    for (std::size_t c = 0; c < chunks; ++c) {
      std::uint32_t* row = &prefix_[(c + 1) * kRow];
      std::copy(row - kRow, row, row);
      const std::size_t end = std::min(count, (c + 1) * kChunk);
      for (std::size_t i = c * kChunk; i < end; ++i) {
        ++row[symbols[i].main];
        if (symbols[i].length >= 0) ++row[kMainSymbols + symbols[i].length];
      }
      row[kMainTotal] += static_cast<std::uint32_t>(end - c * kChunk);
    }
    count_ = count;
    chunks_ = chunks;
    bits_.assign((chunks + 1) * (chunks + 1), kUncounted);
    std::vector<std::size_t> ends;
    Split(0, chunks, ends);
    return ends;
  }

 private:
  static constexpr int kAlphabet = kMainSymbols + kLengthSymbols;
  static constexpr int kMainTotal = kAlphabet;  // a row: the counts, then the number of main symbols
  static constexpr int kRow = kAlphabet + 1;
  static constexpr std::uint32_t kTable = 4096;
  // Bits in sixteenths.
  static constexpr std::int64_t kTableBase = 300 * 16;  // bits of a block's tables besides their symbols'
  static constexpr std::int64_t kTableSymbol = 3 * 16;  // bits per symbol with a code
  static constexpr std::int64_t kUncounted = -1;

  static std::int64_t NLog2N(std::uint32_t n) {
    return n ? static_cast<std::int64_t>(16 * static_cast<double>(n) * std::log2(static_cast<double>(n))) : 0;
  }

  // Estimated bits of chunks [a, b) as one block (each range counted once:
  // the halves of a range share their ranges with it).
  std::int64_t Bits(std::size_t a, std::size_t b) {
    std::int64_t& known = bits_[a * (chunks_ + 1) + b];
    if (known == kUncounted) known = Count(a, b);
    return known;
  }
  std::int64_t Count(std::size_t a, std::size_t b) const {
    const std::uint32_t* from = &prefix_[a * kRow];
    const std::uint32_t* to = &prefix_[b * kRow];
    std::int64_t bits = kTableBase;
    std::uint32_t lengths = 0;
    for (int s = 0; s < kMainSymbols; ++s) {
      const std::uint32_t n = to[s] - from[s];
      bits += n < kTable ? symbolBits_[n] : kTableSymbol - NLog2N(n);
    }
    for (int s = kMainSymbols; s < kAlphabet; ++s) {
      const std::uint32_t n = to[s] - from[s];
      bits += n < kTable ? symbolBits_[n] : kTableSymbol - NLog2N(n);
      lengths += n;
    }
    return bits + NLog2N(to[kMainTotal] - from[kMainTotal]) + NLog2N(lengths);
  }

  void Split(std::size_t a, std::size_t b, std::vector<std::size_t>& ends) {
    if (b - a >= 2) {
      std::int64_t best = Bits(a, b);
      std::size_t cut = b;
      for (std::size_t k = a + 1; k < b; ++k) {
        const std::int64_t two = Bits(a, k) + Bits(k, b);
        if (two < best) {
          best = two;
          cut = k;
        }
      }
      if (cut < b) {
        Split(a, cut, ends);
        Split(cut, b, ends);
        return;
      }
    }
    ends.push_back(std::min(count_, b * kChunk));
  }

  std::int32_t symbolBits_[kTable] = {};  // by count n: a symbol's table bits less n log2 n
  std::size_t count_ = 0, chunks_ = 0;
  std::vector<std::int64_t> bits_;     // Bits(a, b) once counted, else kUncounted
  std::vector<std::uint32_t> prefix_;  // the counts of the chunks before each chunk, a row each
};

CompressOptions Sanitized(const CompressOptions& requested) {
  CompressOptions options = requested;
  options.dictionaryParameter = std::clamp(options.dictionaryParameter, 0, 12);
  if (options.blockSymbols == 0 || options.blockSymbols > kMostBlockSymbols) options.blockSymbols = kMostBlockSymbols;
  if (options.niceLength < 3) options.niceLength = 3;
  return options;
}

// The processors this process may run on (its affinity, as taskset sets it).
unsigned UsableCpus() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return std::thread::hardware_concurrency();
}

// Smallest power of two at least n (n at most 2^31).
std::size_t PowerOfTwoAtLeast(std::uint64_t n) {
  std::size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

}  // namespace

int DistanceClass(std::uint32_t storedDistance) {
  if (storedDistance <= 1) return static_cast<int>(storedDistance);
  return 32 - __builtin_clz(storedDistance);  // 2^(d-1) <= storedDistance < 2^d
}

CompressOptions LevelOptions(int level) {
  struct Level {
    bool optimal, fast, lazy;
    int chain;
    std::uint32_t nice;
  };
  // 1-3 greedy, 4-6 lazy by one byte, over buckets of 4 or 8 positions
  // (6 also with the eight-byte table), the search ending at a longer match
  // the higher the level; 7 lazy
  // priced match by match; 8-9 the cheapest path.
  static const Level kLevels[] = {
      // clang-format off
      {false, true, false, 4, 12},    {false, true, false, 4, 24},   {false, true, false, 8, 32},
      {false, true, true, 4, 32},     {false, true, true, 8, 64},    {false, true, true, 16, 128},
      {false, false, true, 128, 259}, {true, false, true, 32, 259},  {true, false, true, 128, 259},
      // clang-format on
  };
  const Level& l = kLevels[std::clamp(level, 1, kBestLevel) - 1];
  CompressOptions options;
  options.optimal = l.optimal;
  options.fast = l.fast;
  options.lazy = l.lazy;
  options.maxChain = l.chain;
  options.niceLength = l.nice;
  return options;
}

// The window buffer holds `history` bytes behind the parse (at least the
// dictionary), a step of new data and the parse's look-ahead. When it is
// full, the data up to the look-ahead is parsed and the buffer slides down
// by one step (a multiple of the chain size).
struct Compressor::State {
  static constexpr std::size_t kLookAhead = 1 << 16;
  static constexpr std::size_t kStep = 4u << 20;

  CompressOptions options;
  std::size_t history;
  std::size_t step;
  Bytes window;
  std::size_t end = 0;  // valid bytes in window
  MatchFinder finder;
  Parser<MatchFinder> parser;
  bool inFile = false;
  bool firstBlock = true;
  std::size_t fileStart = 0;  // window position of the file's first byte
  std::uint64_t sizeHint;
  RecentDistances recent;
  Costs costs;
  std::vector<Symbol> block;
  BitWriter bits;
  CompressStats* stats = nullptr;

  State(const CompressOptions& o, std::uint64_t hint)
      : options(o),
        history(std::min(PowerOfTwoAtLeast(std::uint64_t{1} << (10 + o.dictionaryParameter)),
                         PowerOfTwoAtLeast(hint ? std::max<std::uint64_t>(hint, 4096) : std::uint64_t{1} << 31))),
        step((std::max(kStep, history) + history - 1) / history * history),
        window(hint && hint < history + step ? hint + kLookAhead : history + step + kLookAhead),
        // Segments bring their own match finders: this one then only follows.
        finder(window.data(), Segmented(o) ? 0 : static_cast<std::uint32_t>(history - 1), o.maxChain, o.fast),
        parser(window.data(), finder, o),
        sizeHint(hint) {}

  // Fast matching parses the data in segments of kSegment bytes, each on
  // its own (own match finder filled from the dictionary before it, own
  // recent distances, the costs as the segments start), side by side on up
  // to kMostThreads threads; the choices are then coded in order. Segment
  // ends depend on the data only, so the archive does not depend on the
  // number of threads.
  static constexpr std::size_t kSegment = (4u << 20) / 4;  // a step in twelve
  static constexpr unsigned kMostThreads = 6;

  static bool Segmented(const CompressOptions& o) { return o.fast && !o.preferReuse && !o.literalsOnly; }
  bool Segmented() const { return Segmented(options); }

  // The choices for window[from, to). A segment that does not start the
  // batch learns its recent distances by parsing the kLeadIn bytes before
  // it (of the same file), whose choices are dropped.
  static constexpr std::size_t kLeadIn = 32u << 10;

  std::vector<Step> ParseSegment(std::size_t from, std::size_t to, std::size_t fileStart, const RecentDistances* known,
                                 const Costs& segmentCosts) const {
    // A search deeper than a bucket adds the table of long matches.
    if (options.maxChain > kBucketWays) return ParseSegmentWith<true>(from, to, fileStart, known, segmentCosts);
    return ParseSegmentWith<false>(from, to, fileStart, known, segmentCosts);
  }

  static constexpr int kBucketWays = BucketFinder<false>::kWays;

  // The first segment of each batch is parsed on the carried finder, which
  // goes on from batch to batch (and file to file in a solid archive) and
  // only takes in the positions it has not seen; the others get finders of
  // their own.
  std::unique_ptr<BucketFinder<false>> carried;
  std::unique_ptr<BucketFinder<true>> carriedFar;

  void MakeCarried() {
    const std::uint32_t reach = static_cast<std::uint32_t>(history - 1);
    if (options.maxChain > kBucketWays) {
      if (!carriedFar) carriedFar.reset(new BucketFinder<true>(window.data(), reach, options.maxChain));
    } else if (!carried) {
      carried.reset(new BucketFinder<false>(window.data(), reach, options.maxChain));
    }
  }
  BucketFinder<false>& Carried(std::false_type) const { return *carried; }
  BucketFinder<true>& Carried(std::true_type) const { return *carriedFar; }

  template <bool kFarTable>
  std::vector<Step> ParseSegmentWith(std::size_t from, std::size_t to, std::size_t fileStart,
                                     const RecentDistances* known, const Costs& segmentCosts) const {
    std::unique_ptr<BucketFinder<kFarTable>> fresh;
    if (!known)
      fresh.reset(
          new BucketFinder<kFarTable>(window.data(), static_cast<std::uint32_t>(history - 1), options.maxChain));
    BucketFinder<kFarTable>& segmentFinder = fresh ? *fresh : Carried(std::integral_constant<bool, kFarTable>{});
    Parser<BucketFinder<kFarTable>> segmentParser(window.data(), segmentFinder, options);
    // A finder takes in the positions from half a dictionary before the
    // segment on: it keeps a few positions a bucket, and farther ones are
    // mostly gone.
    const std::size_t fill = history / 2;
    segmentFinder.SkipTo(from > fill ? from - fill : 0);
    RecentDistances own = known ? *known : RecentDistances{};
    std::vector<Symbol> unused;
    std::vector<Step> choices;
    // Room for the most choices there can be (a literal and a match of two
    // bytes in turn), so the list never moves: only the pages written count.
    choices.reserve(2 * std::max(to - from, kLeadIn) / 3 + 4);
    segmentParser.SetChoiceSink(&choices);
    segmentParser.StartBlock(segmentCosts);
    if (!known) {
      const std::size_t lead = std::max(fileStart, from > kLeadIn ? from - kLeadIn : 0);
      segmentFinder.SetEnd(from);  // lead-in matches end at the segment
      segmentParser.SkipTo(lead);
      segmentParser.Parse(unused, ~std::size_t{0}, from, own);
      choices.clear();
    }
    segmentFinder.SetEnd(to);
    segmentParser.SkipTo(from);
    segmentParser.StartBlock(segmentCosts);
    segmentParser.Parse(unused, ~std::size_t{0}, to, own);
    return choices;
  }

  void ParseSegments(std::size_t until) {
    if (block.empty()) StartBlock();
    const std::size_t from = parser.Position();
    std::vector<std::size_t> ends;
    for (std::size_t at = from; at < until;) {
      at = std::min(until, at + kSegment);
      ends.push_back(at);
    }
    const Costs segmentCosts = costs;
    MakeCarried();
    std::vector<std::vector<Step>> parsed(ends.size());
    const RecentDistances first = recent;
    auto segment = [&](std::size_t i) {
      parsed[i] =
          ParseSegment(i == 0 ? from : ends[i - 1], ends[i], fileStart, i == 0 ? &first : nullptr, segmentCosts);
    };
    const unsigned threads = std::min<unsigned>(
        static_cast<unsigned>(ends.size()), options.threads > 0 ? static_cast<unsigned>(options.threads)
                                                                : std::min(kMostThreads, std::max(1u, UsableCpus())));
    // Workers take the segments in turn; this thread codes each one as soon
    // as it is parsed, in order.
    std::mutex lock;
    std::condition_variable parsedOne;
    std::vector<bool> ready(ends.size(), false);
    std::atomic<std::size_t> taken{0};
    std::vector<std::thread> workers;
    if (threads > 1) {
      for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
          for (std::size_t i; (i = taken++) < ends.size();) {
            segment(i);
            std::lock_guard<std::mutex> hold(lock);
            ready[i] = true;
            parsedOne.notify_all();
          }
        });
    }
    std::size_t at = from;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      if (threads > 1) {
        std::unique_lock<std::mutex> hold(lock);
        parsedOne.wait(hold, [&] { return ready[i]; });
      } else {
        segment(i);
      }
      for (const Step& step : parsed[i]) {
        const Choice c{step.length, step.distance, step.reuse, 0};
        const Choice r = c.length > 0 ? Resolve(c, recent) : c;
        if (r.length > 0) {
          block.push_back(Encode(r, recent));
          at += r.length;
          if (block.size() >= options.blockSymbols) BlockFilled();
          continue;
        }
        // A run of literals, or a match the real recent distances cannot code.
        for (std::uint32_t n = c.length > 0 ? c.length : step.distance; n > 0; --n) {
          block.push_back({window[at++], -1, 0, 0});
          if (block.size() >= options.blockSymbols && n > 1) BlockFilled();
        }
        if (block.size() >= options.blockSymbols) BlockFilled();
      }
      std::vector<Step>().swap(parsed[i]);
    }
    for (std::thread& w : workers) w.join();
    parser.SkipTo(until);
  }

  // Parses what the look-ahead allows (everything at the end of a file) and
  // writes every block that fills up.
  void Parse(bool final, Bytes& out) {
    const std::size_t until = final ? end : end > kLookAhead ? end - kLookAhead : 0;
    if (Segmented() && parser.Position() < until) ParseSegments(until);
    while (parser.Position() < until) {
      if (block.empty()) StartBlock();
      parser.Parse(block, options.blockSymbols, until, recent);
      if (block.size() >= options.blockSymbols) FinishBlock();
    }
    if (final && !block.empty()) {
      if (SplitBlocks()) WriteSplit(true);
      else FinishBlock();
    }
    bits.TakeWords(out);
  }

  void StartBlock() {
    if (firstBlock) {
      firstBlock = false;
      costs.SetDefaults();
      const std::size_t at = parser.Position();
      if (options.fast) {
        // Literal costs from the bytes ahead.
        costs.SetLiteralsFromCounts(window.data() + at, std::min<std::size_t>(end - at, 1 << 16));
      } else {
        // Costs for the first block come from a trial parse of it with
        // guessed costs.
        MatchFinder trialFinder(window.data(), static_cast<std::uint32_t>(history - 1), options.maxChain, false);
        trialFinder.SetEnd(end);
        Parser<MatchFinder> trial(window.data(), trialFinder, options);
        trial.SkipTo(at);
        trial.StartBlock(costs);
        RecentDistances trialRecent = recent;
        std::vector<Symbol> symbols;
        trial.Parse(symbols, options.blockSymbols, end, trialRecent);
        BlockCodes lengths = CodeLengthsOf(symbols.data(), symbols.data() + symbols.size());
        costs.SetFrom(lengths.mainLengths, lengths.lengthLengths, lengths.mainFrequencies);
      }
    }
    parser.StartBlock(costs);
  }

  void FinishBlock() {
    WriteSymbols(0, block.size());
    block.clear();
  }

  void WriteSymbols(std::size_t from, std::size_t to) {
    BlockCodes lengths = CodeLengthsOf(block.data() + from, block.data() + to);
    WriteBlock(bits, block.data() + from, block.data() + to, lengths, stats);
    costs.SetFrom(lengths.mainLengths, lengths.lengthLengths, lengths.mainFrequencies);
  }

  // The segmented levels end their blocks where the statistics change;
  // a block size asked for (below the most) is kept as it is.
  bool SplitBlocks() const { return Segmented() && options.blockSymbols == kMostBlockSymbols; }
  BlockSplitter splitter;

  // Writes the blocks the symbols are cut into; unless `final` the last one
  // stays to be filled up, when there is more than one.
  void WriteSplit(bool final) {
    const std::vector<std::size_t> ends = splitter.Ends(block.data(), block.size());
    const std::size_t written = final || ends.size() == 1 ? ends.size() : ends.size() - 1;
    std::size_t from = 0;
    for (std::size_t i = 0; i < written; ++i) {
      WriteSymbols(from, ends[i]);
      from = ends[i];
    }
    block.erase(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(from));
  }

  // The block holds blockSymbols symbols.
  void BlockFilled() {
    if (SplitBlocks()) WriteSplit(false);
    else FinishBlock();
    StartBlock();
  }

  std::uint32_t MaxDistance() const { return (1u << (10 + options.dictionaryParameter)) - 1; }

  // Adds bytes to the window; coded ones are parsed as the buffer fills.
  void Append(const std::uint8_t* bytes, std::size_t count, bool coded, Bytes& out) {
    while (count > 0) {
      if (end == window.size()) {
        if (coded) Parse(false, out);
        Slide();
      }
      const std::size_t take = std::min(count, window.size() - end);
      std::memcpy(window.data() + end, bytes, take);
      end += take;
      finder.SetEnd(end);
      if (!coded) parser.SkipTo(end);
      bytes += take;
      count -= take;
    }
  }

  void Slide() {
    // Keep `history` bytes behind the parse position.
    std::size_t offset = parser.Position() > history ? (parser.Position() - history) / history * history : 0;
    if (offset == 0) {
      // A window made for a small input: grow it instead.
      window.resize(window.size() + step);
      finder.SetData(window.data());
      parser.SetData(window.data());
      if (carried) carried->SetData(window.data());
      if (carriedFar) carriedFar->SetData(window.data());
      return;
    }
    std::memmove(window.data(), window.data() + offset, end - offset);
    end -= offset;
    fileStart = fileStart > offset ? fileStart - offset : 0;
    finder.Rebase(offset);
    parser.Rebase(offset);
    if (carried) carried->Rebase(offset);
    if (carriedFar) carriedFar->Rebase(offset);
  }
};

Compressor::Compressor(const CompressOptions& options, std::uint64_t sizeHint)
    : state_(new State(Sanitized(options), sizeHint)) {}

Compressor::~Compressor() { delete state_; }

const CompressOptions& Compressor::Options() const { return state_->options; }

void Compressor::AddHistory(const std::uint8_t* bytes, std::size_t count) {
  Bytes unused;
  state_->Append(bytes, count, false, unused);
}

void Compressor::BeginFile(CompressStats* stats) {
  State& s = *state_;
  s.inFile = true;
  s.firstBlock = true;
  s.fileStart = s.end;
  s.recent = RecentDistances{};
  s.block.clear();
  s.stats = stats;
  if (stats) *stats = CompressStats{};
}

void Compressor::Feed(const std::uint8_t* bytes, std::size_t count, Bytes& out) {
  state_->Append(bytes, count, true, out);
}

void Compressor::EndFile(Bytes& out) {
  State& s = *state_;
  s.Parse(true, out);
  Bytes last = s.bits.Finish();
  out.insert(out.end(), last.begin(), last.end());
  s.inFile = false;
}

Bytes Compressor::RecentBytes(std::size_t count) const {
  const State& s = *state_;
  const std::size_t n = std::min(count, s.end);
  return Bytes(s.window.begin() + static_cast<std::ptrdiff_t>(s.end - n),
               s.window.begin() + static_cast<std::ptrdiff_t>(s.end));
}

std::size_t Compressor::MemoryBytes() const {
  const State& s = *state_;
  return s.window.size() + s.finder.MemoryBytes() + (s.carried ? s.carried->MemoryBytes() : 0) +
         (s.carriedFar ? s.carriedFar->MemoryBytes() : 0);
}

Bytes Compress(const Bytes& window, std::size_t start, const CompressOptions& options, CompressStats* stats) {
  if (stats) *stats = CompressStats{};
  if (start >= window.size()) return {};
  Compressor compressor(options, window.size());
  compressor.AddHistory(window.data(), start);
  compressor.BeginFile(stats);
  Bytes out;
  compressor.Feed(window.data() + start, window.size() - start, out);
  compressor.EndFile(out);
  return out;
}

}  // namespace vexwriter
