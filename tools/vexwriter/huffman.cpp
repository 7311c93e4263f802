#include "tools/vexwriter/huffman.h"

#include <algorithm>
#include <utility>

namespace vexwriter {

std::vector<std::uint8_t> LimitedCodeLengths(const std::vector<std::uint32_t>& frequencies, int maxBits) {
  std::vector<std::uint8_t> lengths(frequencies.size(), 0);
  // Used symbols by weight, ties in symbol order: sorted as weight and
  // symbol in one key.
  thread_local std::vector<std::uint64_t> keys;
  keys.clear();
  for (std::size_t s = 0; s < frequencies.size(); ++s)
    if (frequencies[s] != 0) keys.push_back(std::uint64_t{frequencies[s]} << 32 | s);
  const std::size_t used = keys.size();
  if (used == 0) return lengths;
  if (used == 1) {
    lengths[keys[0] & 0xFFFFFFFFu] = 1;
    return lengths;
  }
  std::sort(keys.begin(), keys.end());
  thread_local std::vector<int> leaves;
  leaves.resize(used);
  for (std::size_t i = 0; i < used; ++i) leaves[i] = static_cast<int>(keys[i] & 0xFFFFFFFFu);

  // Package-merge: each level's list is the leaves merged with the pairs of
  // the list before (a leaf first among equal weights). Only the weights and
  // which items are leaves are kept: a package holds the first items of the
  // list before it, so the leaves of a level's first m items are counted
  // and their packages followed down without a tree.
  const std::size_t most = 2 * used;
  const int levels = maxBits < 1 ? 1 : maxBits;
  // Scratch of the thread (every entry read is written first).
  thread_local std::vector<std::uint64_t> weights, next;
  thread_local std::vector<std::uint32_t> leavesBefore;  // per level, item i
  thread_local std::vector<std::size_t> sizes;
  if (weights.size() < most) weights.resize(most);
  if (next.size() < most) next.resize(most);
  if (leavesBefore.size() < static_cast<std::size_t>(levels) * (most + 1))
    leavesBefore.resize(static_cast<std::size_t>(levels) * (most + 1));
  if (sizes.size() < static_cast<std::size_t>(levels)) sizes.resize(static_cast<std::size_t>(levels));
  for (std::size_t i = 0; i < used; ++i) weights[i] = keys[i] >> 32;
  sizes[0] = used;
  for (std::size_t i = 0; i <= used; ++i) leavesBefore[i] = static_cast<std::uint32_t>(i);
  for (int level = 1; level < levels; ++level) {
    const std::size_t packages = sizes[level - 1] / 2;
    std::uint32_t* before = &leavesBefore[static_cast<std::size_t>(level) * (most + 1)];
    std::size_t a = 0, b = 0, n = 0;
    while (a < used || b < packages) {
      before[n] = static_cast<std::uint32_t>(a);
      const std::uint64_t package = b < packages ? weights[2 * b] + weights[2 * b + 1] : 0;
      if (b == packages || (a < used && keys[a] >> 32 <= package)) {
        next[n++] = keys[a++] >> 32;
      } else {
        next[n++] = package;
        ++b;
      }
    }
    before[n] = static_cast<std::uint32_t>(a);
    sizes[level] = n;
    std::swap(weights, next);
  }
  std::size_t take = std::min(2 * used - 2, sizes[levels - 1]);
  for (int level = levels - 1; level >= 0 && take > 0; --level) {
    const std::uint32_t leafCount = leavesBefore[static_cast<std::size_t>(level) * (most + 1) + take];
    for (std::uint32_t i = 0; i < leafCount; ++i) ++lengths[leaves[i]];
    take = 2 * (take - leafCount);
  }
  return lengths;
}

void SortLengths(std::vector<std::uint8_t>& lengths, std::vector<std::uint16_t>& symbols, int left, int right) {
  auto exchange = [&](int a, int b) {
    std::swap(lengths[a], lengths[b]);
    std::swap(symbols[a], symbols[b]);
  };
  for (;;) {
    int i = left, j = right;
    const std::uint8_t pivot = lengths[right];
    do {
      while (lengths[i] > pivot) ++i;
      while (lengths[j] < pivot) --j;
      if (i <= j) {
        exchange(i, j);
        ++i;
        --j;
      }
    } while (i < j);
    if (left < j) {
      if (left < j - 1) SortLengths(lengths, symbols, left, j);
      else if (lengths[left] < lengths[j]) exchange(left, j);
    }
    if (i < right) {
      if (i < right - 1) {
        left = i;  // tail call: SortLengths(i, right)
        continue;
      }
      if (lengths[i] < lengths[right]) exchange(i, right);
    }
    return;
  }
}

bool AssignCodes(const std::vector<std::uint8_t>& lengths, int count, int bits, std::vector<std::uint32_t>& codes) {
  // One extra slot for the zero the reader puts after the sorted lengths.
  std::vector<std::uint8_t> sorted(lengths.begin(), lengths.begin() + count + 1);
  sorted.push_back(0);
  std::vector<std::uint16_t> symbols(count + 2);
  for (int s = 0; s <= count + 1; ++s) symbols[s] = static_cast<std::uint16_t>(s);
  if (count != 0) SortLengths(sorted, symbols, 0, count);

  int used = 0;
  while (used <= count && sorted[used] != 0) ++used;
  codes.assign(count + 1, 0);
  std::uint32_t pos = 0;
  const std::uint32_t full = 1u << bits;
  for (int k = used - 1; k >= 0; --k) {
    // A symbol left over once the table is full would have no code.
    if (pos >= full || sorted[k] > bits) return false;
    const std::uint32_t width = 1u << (bits - sorted[k]);
    if (pos + width > full) return false;
    codes[symbols[k]] = pos >> (bits - sorted[k]);
    pos += width;
  }
  return true;
}

}  // namespace vexwriter
