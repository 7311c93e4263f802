#include "tests/unpackers/zip_old_encoders.h"

#include <zlib.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <unordered_map>

#include "unpackers/zipmethods/zip_crypto.h"

namespace zipold {

namespace {

class BitWriter {
 public:
  void Put(std::uint32_t value, unsigned bits) {
    acc_ |= static_cast<std::uint64_t>(value) << count_;
    count_ += bits;
    while (count_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(acc_));
      acc_ >>= 8;
      count_ -= 8;
    }
  }
  // A prefix code, most significant bit first.
  void PutCode(std::uint32_t code, unsigned length) {
    for (unsigned i = length; i-- > 0;) Put(code >> i & 1, 1);
  }
  void Align() {
    if (count_) Put(0, 8 - count_);
  }
  Bytes Finish() {
    Align();
    return out_;
  }

 private:
  Bytes out_;
  std::uint64_t acc_ = 0;
  unsigned count_ = 0;
};

// Huffman code lengths of at most maxLength bits; with allSymbols every
// symbol gets a code (Implode's trees have no unused values).
std::vector<std::uint8_t> CodeLengths(std::vector<std::uint32_t> freq, unsigned maxLength, bool allSymbols) {
  const std::size_t n = freq.size();
  if (allSymbols)
    for (auto& f : freq) ++f;
  for (;;) {
    std::vector<std::uint8_t> lengths(n, 0);
    std::vector<std::size_t> used;
    for (std::size_t s = 0; s < n; ++s)
      if (freq[s]) used.push_back(s);
    if (used.empty()) return lengths;
    if (used.size() == 1) {
      lengths[used[0]] = 1;
      return lengths;
    }
    // Nodes: leaves 0..n-1, then inner nodes; parent links give depths.
    std::vector<std::size_t> parent(2 * n, 0);
    using Item = std::pair<std::uint64_t, std::size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    for (std::size_t s : used) queue.push({freq[s], s});
    std::size_t next = n;
    while (queue.size() > 1) {
      Item a = queue.top();
      queue.pop();
      Item b = queue.top();
      queue.pop();
      parent[a.second] = parent[b.second] = next;
      queue.push({a.first + b.first, next++});
    }
    std::size_t root = next - 1;
    unsigned longest = 0;
    for (std::size_t s : used) {
      unsigned depth = 0;
      for (std::size_t x = s; x != root; x = parent[x]) ++depth;
      lengths[s] = static_cast<std::uint8_t>(depth);
      longest = std::max(longest, depth);
    }
    if (longest <= maxLength) return lengths;
    for (auto& f : freq)
      if (f) f = f / 2 + 1;
  }
}

// Deflate's canonical codes (most significant bit first) for lengths.
std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths) {
  unsigned count[17] = {}, next[17] = {};
  for (auto l : lengths) ++count[l];
  count[0] = 0;
  for (unsigned l = 1; l <= 16; ++l) next[l] = (next[l - 1] + count[l - 1]) << 1;
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s]) codes[s] = static_cast<std::uint16_t>(next[lengths[s]]++);
  return codes;
}

// A greedy LZ77 parse: each item a literal (length 0) or a match.
struct Item {
  std::uint32_t length = 0, distance = 0;
  std::uint8_t literal = 0;
};

std::vector<Item> Parse(const Bytes& data, std::size_t window, std::size_t minMatch, std::size_t maxMatch,
                        unsigned chainSteps, const std::function<bool(std::size_t, std::size_t)>& allowed = nullptr) {
  std::vector<Item> items;
  const std::size_t n = data.size();
  std::vector<std::int64_t> head(1 << 16, -1), prev(n, -1);
  auto hash = [&](std::size_t i) {
    return (data[i] * 2654435761u ^ data[i + 1] * 40503u ^ (minMatch > 2 ? data[i + 2] * 97u : 0)) & 0xFFFF;
  };
  auto insert = [&](std::size_t i) {
    if (i + minMatch > n) return;
    std::uint32_t h = hash(i);
    prev[i] = head[h];
    head[h] = static_cast<std::int64_t>(i);
  };
  for (std::size_t i = 0; i < n;) {
    std::size_t bestLength = 0, bestDistance = 0;
    if (i + minMatch <= n) {
      std::int64_t candidate = head[hash(i)];
      for (unsigned step = 0; candidate >= 0 && step < chainSteps; ++step, candidate = prev[candidate]) {
        std::size_t distance = i - static_cast<std::size_t>(candidate);
        if (distance > window) break;
        std::size_t length = 0;
        while (i + length < n && length < maxMatch && data[candidate + length] == data[i + length]) ++length;
        if (length > bestLength && length >= minMatch && (!allowed || allowed(length, distance))) {
          bestLength = length;
          bestDistance = distance;
        }
      }
    }
    if (bestLength) {
      items.push_back({static_cast<std::uint32_t>(bestLength), static_cast<std::uint32_t>(bestDistance), 0});
      for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      items.push_back({0, 0, data[i]});
      insert(i);
      ++i;
    }
  }
  return items;
}

// ---- Shrink ---------------------------------------------------------------

class ShrinkTable {
 public:
  static constexpr unsigned kCodes = 8192, kFirstFree = 257;
  static constexpr std::uint16_t kFree = 0xFFFF;
  ShrinkTable() {
    for (unsigned c = 0; c < kCodes; ++c) prefix[c] = c < 256 ? 0 : kFree;
  }
  bool IsFree(unsigned c) const { return c >= kFirstFree && prefix[c] == kFree; }
  void FindFree(unsigned from) {
    nextFree = from;
    while (nextFree < kCodes && !IsFree(nextFree)) ++nextFree;
  }
  // The decoder's partial clear: codes above 256 up to the one made last
  // that are nobody's prefix.
  void PartialClear() {
    std::vector<bool> isPrefix(kCodes, false);
    for (unsigned c = kFirstFree; c <= lastMade; ++c)
      if (prefix[c] != kFree) isPrefix[prefix[c]] = true;
    for (unsigned c = kFirstFree; c <= lastMade; ++c)
      if (!isPrefix[c]) prefix[c] = kFree;
    FindFree(kFirstFree);
  }
  bool ChainValid(unsigned c) const {
    for (unsigned steps = 0; c >= 256; ++steps) {
      if (c == 256 || prefix[c] == kFree || steps > kCodes) return false;
      c = prefix[c];
    }
    return true;
  }
  std::uint16_t prefix[kCodes];
  std::uint8_t suffix[kCodes] = {};
  unsigned nextFree = kFirstFree;
  unsigned lastMade = 256;
};

}  // namespace

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Shrink(const Bytes& data, const ShrinkOptions& options) {
  if (data.empty()) return {};
  BitWriter out;
  ShrinkTable t;
  std::unordered_map<std::uint32_t, std::uint16_t> dict;  // (prefix << 8 | byte) -> code
  unsigned width = 9, emitted = 0;
  auto emit = [&](unsigned code) {
    while (code >= (1u << width)) {
      out.Put(256, width);
      out.Put(1, width);
      ++width;
    }
    out.Put(code, width);
  };
  auto rebuild = [&] {
    dict.clear();
    for (unsigned c = ShrinkTable::kFirstFree; c < ShrinkTable::kCodes; ++c)
      if (!t.IsFree(c) && t.ChainValid(c))
        dict[static_cast<std::uint32_t>(t.prefix[c]) << 8 | t.suffix[c]] = static_cast<std::uint16_t>(c);
  };
  unsigned w = data[0];
  for (std::size_t i = 1; i < data.size(); ++i) {
    std::uint8_t c = data[i];
    auto found = dict.find(w << 8 | c);
    if (found != dict.end()) {
      w = found->second;
      continue;
    }
    emit(w);
    ++emitted;
    if (t.nextFree >= ShrinkTable::kCodes || (options.clearEvery && emitted % options.clearEvery == 0)) {
      out.Put(256, width);
      out.Put(2, width);
      t.PartialClear();
      rebuild();
    }
    if (t.nextFree < ShrinkTable::kCodes) {
      unsigned code = t.nextFree;
      bool known = !t.IsFree(w);  // w itself may just have been cleared
      t.prefix[code] = static_cast<std::uint16_t>(w);
      t.suffix[code] = c;
      t.lastMade = code;
      if (known) dict[w << 8 | c] = static_cast<std::uint16_t>(code);
      t.FindFree(code + 1);
    }
    w = c;
  }
  emit(w);
  return out.Finish();
}

// ---- Reduce ---------------------------------------------------------------

Bytes Reduce(const Bytes& data, int factor) {
  const unsigned mask = 0x7Fu >> (factor - 1);
  const std::size_t window = std::size_t{256} << factor;
  // The first stage: DLE-escaped matches. V may not be 0 (that is DLE 0).
  auto allowed = [&](std::size_t length, std::size_t distance) { return length > 3 || distance > 256; };
  std::vector<Item> items = Parse(data, window, 3, mask + 255 + 3, 32, allowed);
  Bytes s;
  for (const Item& it : items) {
    if (it.length == 0) {
      s.push_back(it.literal);
      if (it.literal == 144) s.push_back(0);
      continue;
    }
    unsigned d = it.distance - 1, l = it.length - 3;
    s.push_back(144);
    s.push_back(static_cast<std::uint8_t>((d >> 8) << (8 - factor) | std::min(l, mask)));
    if (l >= mask) s.push_back(static_cast<std::uint8_t>(l - mask));
    s.push_back(static_cast<std::uint8_t>(d & 0xFF));
  }
  // The second stage: follower sets of assorted sizes, most frequent first.
  static const unsigned kSizes[6] = {32, 1, 2, 7, 16, 0};
  std::vector<std::vector<std::uint32_t>> count(256, std::vector<std::uint32_t>(256, 0));
  unsigned last = 0;
  for (std::uint8_t b : s) {
    ++count[last][b];
    last = b;
  }
  std::vector<std::vector<std::uint8_t>> sets(256);
  for (unsigned j = 0; j < 256; ++j) {
    std::vector<unsigned> order;
    for (unsigned b = 0; b < 256; ++b)
      if (count[j][b]) order.push_back(b);
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return count[j][a] > count[j][b]; });
    order.resize(std::min<std::size_t>(order.size(), kSizes[j % 6]));
    sets[j].assign(order.begin(), order.end());
  }
  static const unsigned kIndexBits[33] = {0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4,
                                          5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  BitWriter out;
  for (int j = 255; j >= 0; --j) {
    out.Put(static_cast<std::uint32_t>(sets[j].size()), 6);
    for (std::uint8_t v : sets[j]) out.Put(v, 8);
  }
  last = 0;
  for (std::uint8_t b : s) {
    const auto& set = sets[last];
    auto at = std::find(set.begin(), set.end(), b);
    if (set.empty()) {
      out.Put(b, 8);
    } else if (at == set.end()) {
      out.Put(1, 1);
      out.Put(b, 8);
    } else {
      out.Put(0, 1);
      out.Put(static_cast<std::uint32_t>(at - set.begin()), kIndexBits[set.size()]);
    }
    last = b;
  }
  return out.Finish();
}

// ---- Implode --------------------------------------------------------------

namespace {

// Implode's codes for complete lengths: the complement of the canonical
// codes (equal lengths: the later value gets the smaller code).
std::vector<std::uint16_t> ShannonFanoCodes(const std::vector<std::uint8_t>& lengths) {
  std::vector<std::uint16_t> codes = CanonicalCodes(lengths);
  for (std::size_t s = 0; s < codes.size(); ++s)
    codes[s] = static_cast<std::uint16_t>(~codes[s] & ((1u << lengths[s]) - 1));
  return codes;
}

void PutTree(BitWriter& out, const std::vector<std::uint8_t>& lengths) {
  Bytes runs;
  for (std::size_t i = 0; i < lengths.size();) {
    std::size_t run = 1;
    while (i + run < lengths.size() && run < 16 && lengths[i + run] == lengths[i]) ++run;
    runs.push_back(static_cast<std::uint8_t>((run - 1) << 4 | (lengths[i] - 1)));
    i += run;
  }
  out.Put(static_cast<std::uint32_t>(runs.size() - 1), 8);
  for (std::uint8_t b : runs) out.Put(b, 8);
}

}  // namespace

Bytes Implode(const Bytes& data, std::uint16_t flags) {
  const bool big = flags & 2, literalTree = flags & 4;
  const unsigned lowBits = big ? 7 : 6, minMatch = literalTree ? 3 : 2;
  std::vector<Item> items = Parse(data, big ? 8192 : 4096, minMatch, minMatch + 63 + 255, 32);
  std::vector<std::uint32_t> literalFreq(256), lengthFreq(64), distanceFreq(64);
  for (const Item& it : items) {
    if (it.length == 0) {
      ++literalFreq[it.literal];
    } else {
      ++lengthFreq[std::min(it.length - minMatch, 63u)];
      ++distanceFreq[(it.distance - 1) >> lowBits];
    }
  }
  auto literalLengths = CodeLengths(literalFreq, 16, true);
  auto lengthLengths = CodeLengths(lengthFreq, 16, true);
  auto distanceLengths = CodeLengths(distanceFreq, 16, true);
  auto literalCodes = ShannonFanoCodes(literalLengths);
  auto lengthCodes = ShannonFanoCodes(lengthLengths);
  auto distanceCodes = ShannonFanoCodes(distanceLengths);
  BitWriter out;
  if (literalTree) PutTree(out, literalLengths);
  PutTree(out, lengthLengths);
  PutTree(out, distanceLengths);
  for (const Item& it : items) {
    if (it.length == 0) {
      out.Put(1, 1);
      if (literalTree) out.PutCode(literalCodes[it.literal], literalLengths[it.literal]);
      else out.Put(it.literal, 8);
      continue;
    }
    out.Put(0, 1);
    unsigned d = it.distance - 1, l = it.length - minMatch;
    out.Put(d & ((1u << lowBits) - 1), lowBits);
    out.PutCode(distanceCodes[d >> lowBits], distanceLengths[d >> lowBits]);
    unsigned symbol = std::min(l, 63u);
    out.PutCode(lengthCodes[symbol], lengthLengths[symbol]);
    if (symbol == 63) out.Put(l - 63, 8);
  }
  return out.Finish();
}

// ---- Deflate64 ------------------------------------------------------------

namespace {

constexpr std::uint32_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 3};
constexpr unsigned kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16};
constexpr std::uint32_t kDistanceBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                             49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                             2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr unsigned kDistanceExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                         7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

unsigned LengthSymbol(std::uint32_t length) {
  if (length >= 258) return 28;  // 285: 16 extra bits over 3
  unsigned s = 27;
  while (kLengthBase[s] > length) --s;
  return s;
}

unsigned DistanceSymbol(std::uint32_t distance) {
  unsigned s = 31;
  while (kDistanceBase[s] > distance) --s;
  return s;
}

void PutItems(BitWriter& out, const std::vector<Item>& items, std::size_t from, std::size_t to,
              const std::vector<std::uint8_t>& litLengths, const std::vector<std::uint16_t>& litCodes,
              const std::vector<std::uint8_t>& distLengths, const std::vector<std::uint16_t>& distCodes) {
  for (std::size_t k = from; k < to; ++k) {
    const Item& it = items[k];
    if (it.length == 0) {
      out.PutCode(litCodes[it.literal], litLengths[it.literal]);
      continue;
    }
    unsigned ls = LengthSymbol(it.length), ds = DistanceSymbol(it.distance);
    out.PutCode(litCodes[257 + ls], litLengths[257 + ls]);
    out.Put(it.length - kLengthBase[ls], kLengthExtra[ls]);
    out.PutCode(distCodes[ds], distLengths[ds]);
    out.Put(it.distance - kDistanceBase[ds], kDistanceExtra[ds]);
  }
  out.PutCode(litCodes[256], litLengths[256]);
}

void PutDynamicHeader(BitWriter& out, const std::vector<std::uint8_t>& litLengths,
                      const std::vector<std::uint8_t>& distLengths) {
  unsigned hlit = 286, hdist = 32;
  while (hlit > 257 && litLengths[hlit - 1] == 0) --hlit;
  while (hdist > 1 && distLengths[hdist - 1] == 0) --hdist;
  std::vector<std::uint8_t> all(litLengths.begin(), litLengths.begin() + hlit);
  all.insert(all.end(), distLengths.begin(), distLengths.begin() + hdist);
  // Run-length form: 16 repeats, 17/18 zeros.
  std::vector<std::pair<unsigned, unsigned>> rle;  // symbol, extra value
  for (std::size_t i = 0; i < all.size();) {
    std::size_t run = 1;
    while (i + run < all.size() && all[i + run] == all[i]) ++run;
    if (all[i] == 0 && run >= 3) {
      run = std::min<std::size_t>(run, 138);
      if (run >= 11) rle.push_back({18, static_cast<unsigned>(run - 11)});
      else rle.push_back({17, static_cast<unsigned>(run - 3)});
    } else if (i > 0 && all[i] == all[i - 1] && run >= 3) {
      run = std::min<std::size_t>(run, 6);
      rle.push_back({16, static_cast<unsigned>(run - 3)});
    } else {
      run = 1;
      rle.push_back({all[i], 0});
    }
    i += run;
  }
  std::vector<std::uint32_t> freq(19, 0);
  for (auto& r : rle) ++freq[r.first];
  auto clLengths = CodeLengths(freq, 7, false);
  auto clCodes = CanonicalCodes(clLengths);
  static const unsigned kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  unsigned hclen = 19;
  while (hclen > 4 && clLengths[kOrder[hclen - 1]] == 0) --hclen;
  out.Put(hlit - 257, 5);
  out.Put(hdist - 1, 5);
  out.Put(hclen - 4, 4);
  for (unsigned i = 0; i < hclen; ++i) out.Put(clLengths[kOrder[i]], 3);
  static const unsigned kExtraBits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
  for (auto& r : rle) {
    out.PutCode(clCodes[r.first], clLengths[r.first]);
    out.Put(r.second, kExtraBits[r.first]);
  }
}

}  // namespace

Bytes Deflate64(const Bytes& data, const Deflate64Options& options) {
  BitWriter out;
  std::size_t start = 0;
  if (options.storedFirst && !data.empty()) {
    start = std::min<std::size_t>(data.size(), 1000);
    out.Put(start == data.size(), 1);
    out.Put(0, 2);
    out.Align();
    out.Put(static_cast<std::uint32_t>(start), 16);
    out.Put(static_cast<std::uint32_t>(~start & 0xFFFF), 16);
    for (std::size_t i = 0; i < start; ++i) out.Put(data[i], 8);
    if (start == data.size()) return out.Finish();
  }
  Bytes rest(data.begin() + static_cast<std::ptrdiff_t>(start), data.end());
  std::vector<Item> items = Parse(rest, 65536, 3, 65538, 16);
  // A stored first block is within reach of the matches only in the data
  // itself; the parse above sees the rest alone, which is still valid.
  std::size_t blocks = std::max<std::size_t>(1, (items.size() + options.blockSize - 1) / options.blockSize);
  for (std::size_t b = 0; b < blocks; ++b) {
    std::size_t from = b * options.blockSize, to = std::min(items.size(), from + options.blockSize);
    out.Put(b + 1 == blocks, 1);
    std::vector<std::uint8_t> litLengths(288, 0), distLengths(32, 0);
    if (options.fixedCodes) {
      out.Put(1, 2);
      for (unsigned s = 0; s < 288; ++s) litLengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
      std::fill(distLengths.begin(), distLengths.end(), 5);
    } else {
      out.Put(2, 2);
      std::vector<std::uint32_t> litFreq(286, 0), distFreq(32, 0);
      litFreq[256] = 1;
      for (std::size_t k = from; k < to; ++k) {
        if (items[k].length == 0) {
          ++litFreq[items[k].literal];
        } else {
          ++litFreq[257 + LengthSymbol(items[k].length)];
          ++distFreq[DistanceSymbol(items[k].distance)];
        }
      }
      if (std::all_of(distFreq.begin(), distFreq.end(), [](std::uint32_t f) { return f == 0; })) distFreq[0] = 1;
      litLengths = CodeLengths(litFreq, 15, false);
      distLengths = CodeLengths(distFreq, 15, false);
      PutDynamicHeader(out, litLengths, distLengths);
    }
    PutItems(out, items, from, to, litLengths, CanonicalCodes(litLengths), distLengths, CanonicalCodes(distLengths));
  }
  return out.Finish();
}

// ---- the archive ------------------------------------------------------------

namespace {

void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

Bytes WriteZip(const std::vector<ZipMember>& members, const ZipLayout& layout) {
  Bytes out(layout.leadingBytes, 'J'), dir;
  for (const ZipMember& m : members) {
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, m.data.data(), static_cast<uInt>(m.data.size())));
    std::uint16_t flags = static_cast<std::uint16_t>(m.flags | (m.password.empty() ? 0 : 1) | (m.descriptor ? 8 : 0));
    Bytes payload = m.packed;
    if (!m.password.empty()) {
      Bytes header(12);
      for (std::size_t i = 0; i < 11; ++i) header[i] = static_cast<std::uint8_t>(i * 37 + m.name.size());
      header[11] = unpack::zipmethods::CryptCheckByte(flags, crc, m.time);
      payload.insert(payload.begin(), header.begin(), header.end());
      unpack::zipmethods::ZipCrypto(m.password).Encrypt(payload.data(), payload.size());
    }
    std::uint32_t offset = static_cast<std::uint32_t>(out.size() - layout.leadingBytes);
    unsigned needed = m.method == 9 ? 21 : m.method == 0 ? 10 : 20;
    auto fields = [&](Bytes& b, bool local) {
      Put16(b, needed);
      Put16(b, flags);
      Put16(b, m.method);
      Put16(b, m.time);
      Put16(b, m.date);
      bool zero = local && m.descriptor;
      Put32(b, zero ? 0 : crc);
      Put32(b, zero ? 0 : static_cast<std::uint32_t>(payload.size()));
      Put32(b, zero ? 0 : static_cast<std::uint32_t>(m.data.size()));
      Put16(b, static_cast<unsigned>(m.name.size()));
      Put16(b, 0);
    };
    Put32(out, 0x04034B50);
    fields(out, true);
    out.insert(out.end(), m.name.begin(), m.name.end());
    out.insert(out.end(), payload.begin(), payload.end());
    if (m.descriptor) {
      Put32(out, 0x08074B50);
      Put32(out, crc);
      Put32(out, static_cast<std::uint32_t>(payload.size()));
      Put32(out, static_cast<std::uint32_t>(m.data.size()));
    }
    Put32(dir, 0x02014B50);
    Put16(dir, 20);  // made by: MS-DOS, 2.0
    Bytes entry;
    fields(entry, false);
    if (layout.zip64) {
      // Sizes and offset all ones, the real ones in a ZIP64 extra field.
      for (std::size_t at = 14; at < 22; ++at) entry[at] = 0xFF;
      entry[entry.size() - 2] = 28;  // extra field length
    }
    dir.insert(dir.end(), entry.begin(), entry.end());
    Put16(dir, 0);     // comment
    Put16(dir, 0);     // disk
    Put16(dir, 0);     // internal attributes
    Put32(dir, 0x20);  // external: the archive bit
    Put32(dir, layout.zip64 ? 0xFFFFFFFFu : offset);
    dir.insert(dir.end(), m.name.begin(), m.name.end());
    if (layout.zip64) {
      Put16(dir, 1);
      Put16(dir, 24);
      for (std::uint64_t v : {static_cast<std::uint64_t>(m.data.size()), static_cast<std::uint64_t>(payload.size()),
                              static_cast<std::uint64_t>(offset)}) {
        Put32(dir, static_cast<std::uint32_t>(v));
        Put32(dir, static_cast<std::uint32_t>(v >> 32));
      }
    }
  }
  std::uint32_t dirOffset = static_cast<std::uint32_t>(out.size() - layout.leadingBytes);
  out.insert(out.end(), dir.begin(), dir.end());
  if (layout.zip64) {
    std::uint32_t record = static_cast<std::uint32_t>(out.size() - layout.leadingBytes);
    auto put64 = [&](std::uint64_t v) {
      Put32(out, static_cast<std::uint32_t>(v));
      Put32(out, static_cast<std::uint32_t>(v >> 32));
    };
    Put32(out, 0x06064B50);  // the ZIP64 end record
    put64(44);
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    put64(members.size());
    put64(members.size());
    put64(dir.size());
    put64(dirOffset);
    Put32(out, 0x07064B50);  // its locator
    Put32(out, 0);
    put64(record);
    Put32(out, 1);
    dirOffset = 0xFFFFFFFFu;
  }
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<unsigned>(members.size()));
  Put16(out, static_cast<unsigned>(members.size()));
  Put32(out, layout.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(dir.size()));
  Put32(out, dirOffset);
  Put16(out, 0);
  return out;
}

Bytes RandomBytes(std::size_t size, unsigned seed) {
  Bytes b(size);
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& c : b) {
    x = x * 1103515245u + 12345u;
    c = static_cast<std::uint8_t>(x >> 23);
  }
  return b;
}

Bytes SampleText(std::size_t size, unsigned seed) {
  static const char* kWords[] = {"the ", "archive ",  "of ",       "DOS ", "shareware ", "BBS ", "file ", "and ",
                                 "a ",   "bulletin ", "board\r\n", "to ",  "copy ",      "\x90", "disk ", "1991 "};
  Bytes b;
  std::uint32_t x = seed + 7;
  auto next = [&] { return x = x * 1103515245u + 12345u, x >> 16; };
  while (b.size() < size) {
    unsigned r = next() % 100;
    if (r < 80 || b.size() < 100) {
      const char* w = kWords[next() % 16];
      b.insert(b.end(), w, w + std::char_traits<char>::length(w));
    } else if (r < 92) {
      // a repeat from up to 60 KB back
      std::size_t back = 1 + next() % std::min<std::size_t>(b.size(), 60000);
      std::size_t len = 3 + next() % 300;
      for (std::size_t k = 0; k < len; ++k) b.push_back(b[b.size() - back]);
    } else if (r < 96) {
      b.insert(b.end(), 20 + next() % 400, static_cast<std::uint8_t>(next()));
    } else {
      for (int k = 0; k < 16; ++k) b.push_back(static_cast<std::uint8_t>(next()));
    }
  }
  b.resize(size);
  return b;
}

}  // namespace zipold
