#include "tools/vexwriter/huffman.h"

#include <algorithm>
#include <utility>

namespace vexwriter {

namespace {

struct Node {
  std::uint64_t weight;
  int symbol;  // -1 for a package
  int left, right;
};

void CountLeaves(const std::vector<Node>& pool, int index, std::vector<std::uint8_t>& lengths) {
  // Iterative walk: packages can nest maxBits deep only, but keep the stack explicit.
  std::vector<int> stack{index};
  while (!stack.empty()) {
    int i = stack.back();
    stack.pop_back();
    const Node& n = pool[i];
    if (n.symbol >= 0) {
      ++lengths[n.symbol];
    } else {
      stack.push_back(n.left);
      stack.push_back(n.right);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> LimitedCodeLengths(const std::vector<std::uint32_t>& frequencies, int maxBits) {
  std::vector<std::uint8_t> lengths(frequencies.size(), 0);
  std::vector<Node> pool;
  std::vector<int> leaves;
  for (std::size_t s = 0; s < frequencies.size(); ++s) {
    if (frequencies[s] == 0) continue;
    pool.push_back({frequencies[s], static_cast<int>(s), -1, -1});
    leaves.push_back(static_cast<int>(pool.size()) - 1);
  }
  const std::size_t used = leaves.size();
  if (used == 0) return lengths;
  if (used == 1) {
    lengths[pool[leaves[0]].symbol] = 1;
    return lengths;
  }
  std::stable_sort(leaves.begin(), leaves.end(),
                   [&](int a, int b) { return pool[a].weight < pool[b].weight; });

  std::vector<int> list = leaves;
  for (int level = 1; level < maxBits; ++level) {
    std::vector<int> packages;
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
      pool.push_back({pool[list[i]].weight + pool[list[i + 1]].weight, -1, list[i], list[i + 1]});
      packages.push_back(static_cast<int>(pool.size()) - 1);
    }
    std::vector<int> merged;
    merged.reserve(leaves.size() + packages.size());
    std::size_t a = 0, b = 0;
    while (a < leaves.size() || b < packages.size()) {
      if (b == packages.size() || (a < leaves.size() && pool[leaves[a]].weight <= pool[packages[b]].weight))
        merged.push_back(leaves[a++]);
      else
        merged.push_back(packages[b++]);
    }
    list = std::move(merged);
  }
  for (std::size_t i = 0; i < 2 * used - 2 && i < list.size(); ++i) CountLeaves(pool, list[i], lengths);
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
      if (left < j - 1)
        SortLengths(lengths, symbols, left, j);
      else if (lengths[left] < lengths[j])
        exchange(left, j);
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
