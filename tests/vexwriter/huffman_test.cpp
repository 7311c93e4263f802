// Code lengths and code assignment of the writer's Huffman tables.
#include <gtest/gtest.h>

#include <random>

#include "tools/vexwriter/bit_writer.h"
#include "tools/vexwriter/huffman.h"

namespace {

using vexwriter::AssignCodes;
using vexwriter::LimitedCodeLengths;

// Sum of 2^(maxBits - length) over used symbols: 2^maxBits for a complete code.
std::uint64_t KraftSum(const std::vector<std::uint8_t>& lengths, int maxBits) {
  std::uint64_t sum = 0;
  for (auto l : lengths)
    if (l) sum += std::uint64_t{1} << (maxBits - l);
  return sum;
}

TEST(LimitedCodeLengths, RespectsTheLimitAndStaysComplete) {
  // Fibonacci frequencies would need 30-bit codes without the limit.
  std::vector<std::uint32_t> fib(283, 0);
  std::uint32_t a = 1, b = 1;
  for (int i = 0; i < 30; ++i) {
    fib[i * 9] = a;
    std::uint32_t c = a + b;
    a = b;
    b = c;
  }
  for (int limit : {7, 11}) {
    auto lengths = LimitedCodeLengths(fib, limit);
    for (std::size_t s = 0; s < fib.size(); ++s) {
      EXPECT_LE(lengths[s], limit);
      EXPECT_EQ(lengths[s] == 0, fib[s] == 0) << s;
    }
    EXPECT_EQ(KraftSum(lengths, limit), 1u << limit);
  }
}

TEST(LimitedCodeLengths, SingleAndNoSymbol) {
  std::vector<std::uint32_t> one(256, 0);
  one[77] = 5;
  auto lengths = LimitedCodeLengths(one, 11);
  EXPECT_EQ(lengths[77], 1);
  EXPECT_EQ(KraftSum(lengths, 11), 1u << 10);
  auto none = LimitedCodeLengths(std::vector<std::uint32_t>(16, 0), 7);
  EXPECT_EQ(KraftSum(none, 7), 0u);
}

TEST(LimitedCodeLengths, MatchesHuffmanWhenTheLimitDoesNotBind) {
  // Frequencies 1, 1, 2, 4, 8: Huffman lengths 4, 4, 3, 2, 1.
  auto lengths = LimitedCodeLengths({1, 1, 2, 4, 8}, 11);
  EXPECT_EQ(lengths, (std::vector<std::uint8_t>{4, 4, 3, 2, 1}));
}

TEST(SortLengths, SortsDescendingAndKeepsSymbolsWithTheirLengths) {
  std::mt19937 rng(7);
  for (int iteration = 0; iteration < 20000; ++iteration) {
    int n = 2 + static_cast<int>(rng() % 290);
    std::vector<std::uint8_t> lengths(n + 1, 0);
    std::vector<std::uint16_t> symbols(n + 1);
    for (int i = 0; i < n; ++i) {
      lengths[i] = static_cast<std::uint8_t>(rng() % (1 + rng() % 12));
      symbols[i] = static_cast<std::uint16_t>(i);
    }
    auto original = lengths;
    vexwriter::SortLengths(lengths, symbols, 0, n - 1);
    for (int i = 0; i + 1 < n; ++i) ASSERT_GE(lengths[i], lengths[i + 1]);
    for (int i = 0; i < n; ++i) ASSERT_EQ(original[symbols[i]], lengths[i]);
  }
}

TEST(AssignCodes, ShortestFirstAndLaterSortedSymbolGetsSmallerCode) {
  // Lengths 2, 2, 2, 3, 3: sorted (longest first) the order is decided by
  // the quicksort; codes must still be prefix-free and complete.
  std::vector<std::uint8_t> lengths{2, 3, 2, 3, 2};
  std::vector<std::uint32_t> codes;
  ASSERT_TRUE(AssignCodes(lengths, 4, 11, codes));
  // Every 11-bit prefix belongs to exactly one symbol.
  std::vector<int> owner(2048, -1);
  for (int s = 0; s < 5; ++s) {
    std::uint32_t first = codes[s] << (11 - lengths[s]);
    for (std::uint32_t e = first; e < first + (1u << (11 - lengths[s])); ++e) {
      ASSERT_EQ(owner[e], -1);
      owner[e] = s;
    }
  }
  for (int o : owner) EXPECT_NE(o, -1);
  // The two-bit codes come first (0, 1, 2), the three-bit ones after (6, 7).
  for (int s : {0, 2, 4}) EXPECT_LT(codes[s], 3u);
  for (int s : {1, 3}) EXPECT_GE(codes[s], 6u);
}

TEST(AssignCodes, RefusesOverfullLengths) {
  std::vector<std::uint8_t> lengths{1, 1, 1};
  std::vector<std::uint32_t> codes;
  EXPECT_FALSE(AssignCodes(lengths, 2, 11, codes));
}

TEST(BitWriter, PacksFromTheTopOfLittleEndianWords) {
  vexwriter::BitWriter w;
  w.Put(1, 1);         // first bit of the stream: bit 7 of byte 3
  w.Put(0x5, 3);       // 101
  w.Put(0xABCDE, 20);  // crosses nothing yet
  w.Put(0x3FF, 10);    // crosses into the second word
  auto bytes = w.Finish();
  ASSERT_EQ(bytes.size(), 8u);
  std::uint32_t word0 = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  std::uint32_t word1 = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
  EXPECT_EQ(word0, (1u << 31) | (5u << 28) | (0xABCDEu << 8) | 0xFFu);
  EXPECT_EQ(word1, 0x3u << 30);
}

}  // namespace
