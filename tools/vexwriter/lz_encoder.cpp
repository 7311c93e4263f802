#include "tools/vexwriter/lz_encoder.h"

#include <algorithm>

#include "tools/vexwriter/bit_writer.h"
#include "tools/vexwriter/huffman.h"
#include "tools/vexwriter/match_finder.h"
#include "tools/vexwriter/table_writer.h"

namespace vexwriter {

namespace {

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

  void SetDefaults() {
    for (int s = 0; s < 256; ++s) main[s] = 8 * 16;
    for (int s = 256; s < kMainSymbols; ++s) main[s] = 6 * 16;
    for (int s = 0; s < kLengthSymbols; ++s) length[s] = (s < 16 ? 4 : 7) * 16;
  }
  void SetFrom(const std::vector<std::uint8_t>& mainLengths, const std::vector<std::uint8_t>& lengthLengths) {
    for (int s = 0; s < kMainSymbols; ++s) main[s] = (mainLengths[s] ? mainLengths[s] : 12) * 16;
    for (int s = 0; s < kLengthSymbols; ++s) length[s] = (lengthLengths[s] ? lengthLengths[s] : 12) * 16;
  }
};

struct Choice {
  std::uint32_t length = 0;    // 0: literal
  std::uint32_t distance = 0;  // copy distance
  int reuse = -1;              // recent-distance index, or -1 for a new distance
  std::int32_t gain = 0;       // bits saved against literals, 1/16 bit
};

class Parser {
 public:
  Parser(const Bytes& window, std::size_t start, const CompressOptions& options)
      : data_(window.data()),
        size_(window.size()),
        options_(options),
        maxDistance_((1u << (10 + options.dictionaryParameter)) - 1),
        finder_(window.data(), window.size(), maxDistance_, options.maxChain),
        pos_(start) {
    // Earlier positions are out of reach of every match.
    finder_.SkipTo(start > maxDistance_ ? start - maxDistance_ : 0);
  }

  bool Done() const { return pos_ >= size_; }

  // The cheapest-path parse, or the lazy one when forced modes ask for it.
  std::vector<Symbol> Parse(std::size_t maxSymbols, const Costs& costs, RecentDistances& recent) {
    if (options_.optimal && !options_.preferReuse) return ParseBlockOptimal(maxSymbols, costs, recent);
    return ParseBlock(maxSymbols, costs, recent);
  }

  // Parses up to maxSymbols symbols with the given costs.
  std::vector<Symbol> ParseBlock(std::size_t maxSymbols, const Costs& costs, RecentDistances& recent) {
    costs_ = &costs;
    sumsFrom_ = pos_;
    literalSums_.assign(1, 0);
    std::vector<Symbol> out;
    // The look-ahead choice, kept when a literal is taken: a literal leaves
    // the recent distances as they are, so it is still the best one there.
    bool ahead = false;
    Choice next;
    while (pos_ < size_ && out.size() < maxSymbols) {
      finder_.InsertUpTo(pos_);
      Choice here = ahead ? next : Best(pos_, recent);
      ahead = false;
      if (here.length > 0 && options_.lazy && !(options_.preferReuse && here.reuse >= 0) && pos_ + 1 < size_) {
        finder_.InsertUpTo(pos_ + 1);
        next = Best(pos_ + 1, recent);
        if (next.gain > here.gain) {
          here.length = 0;
          ahead = true;
        } else if (here.length < 32 && pos_ + 2 < size_) {
          // Two literals and a match at pos + 2 may still be better.
          finder_.InsertUpTo(pos_ + 2);
          Choice later = Best(pos_ + 2, recent);
          if (later.gain > here.gain + 16 * 2) here.length = 0;
        }
      }
      if (here.length == 0) {
        out.push_back({data_[pos_], -1, 0, 0});
        ++pos_;
        continue;
      }
      out.push_back(Encode(here, recent));
      pos_ += here.length;
    }
    return out;
  }

  // Parses up to maxSymbols symbols choosing, over stretches of up to
  // kChunk bytes, the cheapest path of literals and matches under the given
  // costs (recent distances follow each path).
  std::vector<Symbol> ParseBlockOptimal(std::size_t maxSymbols, const Costs& costs, RecentDistances& recent) {
    costs_ = &costs;
    sumsFrom_ = pos_;
    literalSums_.assign(1, 0);
    std::vector<Symbol> out;
    while (pos_ < size_ && out.size() < maxSymbols) {
      // What is left of a path when a block fills up starts the next block.
      if (pendingAt_ == pending_.size()) {
        pending_ = CheapestPath(recent);
        pendingAt_ = 0;
      }
      const Choice& c = pending_[pendingAt_++];
      if (c.length == 0) {
        out.push_back({data_[pos_], -1, 0, 0});
        ++pos_;
      } else {
        out.push_back(Encode(c, recent));
        pos_ += c.length;
      }
    }
    return out;
  }

 private:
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
    if (step.reuse >= 0)
      n.recent.Reuse(step.reuse);
    else
      n.recent.Push(step.distance - 1);
  }

  std::vector<Choice> CheapestPath(const RecentDistances& start) {
    const std::size_t base = pos_;
    std::size_t end = std::min(size_, base + kChunk);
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

  void Consider(Choice& best, Choice candidate) const {
    if (candidate.gain > best.gain || (candidate.gain == best.gain && candidate.length > best.length))
      best = candidate;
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
      const std::uint32_t stored = distance - 1;
      const std::uint32_t base = NewDistanceBase(stored);
      if (length > 255 + base) length = 255 + base;
      if (length < base) return;
      for (int k = 0; k < 4; ++k)
        if (recent.Get(k) == stored) return;  // already weighed as a reuse
      Consider(best, Choice{length, distance, -1, LiteralCost(pos, length) - NewDistanceCost(stored, length)});
    });
    if (best.gain <= 0) best.length = 0;
    return best;
  }

  Symbol Encode(const Choice& c, RecentDistances& recent) {
    if (c.reuse >= 0) {
      recent.Reuse(c.reuse);
      return {static_cast<std::uint16_t>(kFirstReuse + c.reuse), static_cast<std::int16_t>(c.length - ReuseBase(c.reuse)),
              0, 0};
    }
    std::uint32_t stored = c.distance - 1;
    int d = DistanceClass(stored);
    recent.Push(stored);
    Symbol s{static_cast<std::uint16_t>(kFirstDistance + d), static_cast<std::int16_t>(c.length - NewDistanceBase(stored)),
             0, 0};
    if (d >= 2) {
      s.extraBits = static_cast<std::uint8_t>(d - 1);
      s.extra = stored - (1u << (d - 1));
    }
    return s;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  CompressOptions options_;
  std::uint32_t maxDistance_;
  MatchFinder finder_;
  std::size_t pos_;
  const Costs* costs_ = nullptr;
  std::size_t sumsFrom_ = 0;
  std::vector<std::uint64_t> literalSums_;  // literalSums_[i]: cost of data[sumsFrom_, sumsFrom_ + i)
  std::vector<Node> nodes_;
  std::vector<Choice> pending_;  // the cheapest path being followed
  std::size_t pendingAt_ = 0;
};

struct BlockCodes {
  std::vector<std::uint8_t> mainLengths, lengthLengths;
};

BlockCodes CodeLengthsOf(const std::vector<Symbol>& symbols) {
  std::vector<std::uint32_t> mainFrequencies(kMainSymbols, 0), lengthFrequencies(kLengthSymbols, 0);
  for (const Symbol& s : symbols) {
    ++mainFrequencies[s.main];
    if (s.length >= 0) ++lengthFrequencies[s.length];
  }
  BlockCodes codes;
  codes.mainLengths = LimitedCodeLengths(mainFrequencies, kTableBits);
  codes.lengthLengths = LimitedCodeLengths(lengthFrequencies, kTableBits);
  // A block without matches still sends a length table: one symbol of one bit.
  if (std::all_of(codes.lengthLengths.begin(), codes.lengthLengths.end(), [](std::uint8_t l) { return l == 0; }))
    codes.lengthLengths[0] = 1;
  return codes;
}

void WriteBlock(BitWriter& out, const std::vector<Symbol>& symbols, const BlockCodes& lengths, CompressStats* stats) {
  std::vector<std::uint32_t> mainCodes, lengthCodes;
  WriteTable(out, lengths.mainLengths, kMainSymbols - 1, mainCodes);
  WriteTable(out, lengths.lengthLengths, kLengthSymbols - 1, lengthCodes);
  out.Put(static_cast<std::uint32_t>(symbols.size()), 15);
  for (const Symbol& s : symbols) {
    out.Put(mainCodes[s.main], lengths.mainLengths[s.main]);
    if (s.extraBits) out.Put(s.extra, s.extraBits);
    if (s.length >= 0) out.Put(lengthCodes[s.length], lengths.lengthLengths[s.length]);
  }
  if (!stats) return;
  ++stats->blocks;
  for (const Symbol& s : symbols) {
    if (s.main < 256)
      ++stats->literals;
    else if (s.main < kFirstDistance)
      ++stats->reuse[s.main - kFirstReuse];
    else
      ++stats->distanceClass[s.main - kFirstDistance];
  }
  for (std::uint8_t l : lengths.mainLengths) stats->longestCode = std::max<std::uint32_t>(stats->longestCode, l);
  for (std::uint8_t l : lengths.lengthLengths) stats->longestCode = std::max<std::uint32_t>(stats->longestCode, l);
}

}  // namespace

int DistanceClass(std::uint32_t storedDistance) {
  if (storedDistance <= 1) return static_cast<int>(storedDistance);
  int d = 1;
  while ((storedDistance >> d) != 0) ++d;
  return d;  // 2^(d-1) <= storedDistance < 2^d
}

Bytes Compress(const Bytes& window, std::size_t start, const CompressOptions& requested, CompressStats* stats) {
  CompressOptions options = requested;
  options.dictionaryParameter = std::clamp(options.dictionaryParameter, 0, 12);
  if (options.blockSymbols == 0 || options.blockSymbols > 32767) options.blockSymbols = 32767;
  if (stats) *stats = CompressStats{};
  if (start >= window.size()) return {};

  // Costs for the first block come from a trial parse of it with guessed
  // costs; later blocks use the code lengths of the block before.
  Costs costs;
  costs.SetDefaults();
  {
    Parser trial(window, start, options);
    RecentDistances recent;
    BlockCodes lengths = CodeLengthsOf(trial.Parse(options.blockSymbols, costs, recent));
    costs.SetFrom(lengths.mainLengths, lengths.lengthLengths);
  }
  Parser parser(window, start, options);
  BitWriter out;
  RecentDistances recent;
  while (!parser.Done()) {
    std::vector<Symbol> symbols = parser.Parse(options.blockSymbols, costs, recent);
    BlockCodes lengths = CodeLengthsOf(symbols);
    WriteBlock(out, symbols, lengths, stats);
    costs.SetFrom(lengths.mainLengths, lengths.lengthLengths);
  }
  return out.Finish();
}

}  // namespace vexwriter
