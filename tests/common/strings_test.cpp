// Boundary rules of the string primitives and word routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/strings.h"

namespace {

ShortString Bytes(std::initializer_list<unsigned char> b) {
  std::string s(b.begin(), b.end());
  return ShortString(std::string_view(s));
}

TEST(FindText, FirstOccurrenceIsByteExact) {
  EXPECT_EQ(FindText("", "ABC"), 0);
  EXPECT_EQ(FindText("", ""), 0);
  EXPECT_EQ(FindText("ABC", "ABC"), 1);
  EXPECT_EQ(FindText("ABCDE", "ABCD"), 0);
  EXPECT_EQ(FindText(Bytes({0x00, 0x06}), Bytes({0x41, 0x00, 0x06, 0x42})), 2);
  // A signature at 1 and again at 3: the first occurrence wins.
  EXPECT_EQ(FindText("AB", "ABABX"), 1);
  EXPECT_EQ(FindText("b", "ABC"), 0);
  EXPECT_EQ(FindText(Bytes({0xE1}), Bytes({0x41, 0xE1})), 2);
  EXPECT_EQ(FindText("XY", "ABXAXY"), 5);
  EXPECT_EQ(FindText("Y", "ABXAXY"), 6);
}

TEST(CopyText, ClampsIndexAndCount) {
  EXPECT_EQ(CopyText("ABCD", 0, 2), "AB");
  EXPECT_EQ(CopyText("ABCD", 5, 1), "");
  EXPECT_EQ(CopyText("ABCD", 2, -1), "");
  EXPECT_EQ(CopyText("ABCD", 3, 10), "CD");
}

TEST(DeleteText, Clamps) {
  struct Case {
    int index, count;
    const char* result;
  } cases[] = {{0, 2, "BCD"},   {3, 10, "AB"},  {5, 1, "ABCD"}, {2, 1, "ACD"},
               {-1, 2, "ABCD"}, {1, 0, "ABCD"}, {4, 1, "ABC"},  {1, 4, ""}};
  for (const Case& c : cases) {
    ShortString s("ABCD");
    DeleteText(s, c.index, c.count);
    EXPECT_EQ(s, c.result) << c.index << "," << c.count;
  }
}

TEST(InsertText, ClampsPointAndCutsToCapacity) {
  struct Case {
    const char* sub;
    int capacity, index;
    const char* result;
  } cases[] = {{"XY", 5, 3, "ABXYC"}, {"XY", 5, 9, "ABCDX"},  {"XY", 255, 0, "XYABCD"}, {"", 255, 2, "ABCD"},
               {"XY", 4, 5, "ABCD"},  {"WXYZ", 4, 1, "WXYZ"}, {"XY", 255, 5, "ABCDXY"}};
  for (const Case& c : cases) {
    ShortString s("ABCD");
    InsertText(c.sub, s, c.capacity, c.index);
    EXPECT_EQ(s, c.result) << c.sub << "," << c.capacity << "," << c.index;
  }
}

TEST(Append, FullStringStaysUnchanged) {
  ShortString full(std::string(255, 'A'));
  AppendChar(full, 'B');
  EXPECT_EQ(full.Length(), 255);
  EXPECT_EQ(full.Last(), 'A');

  ShortString s(std::string(250, 'A'));
  AppendText(s, "1234567890");
  EXPECT_EQ(s.Length(), 255);
  EXPECT_EQ(CopyText(s, 251, 5), "12345");

  ShortString small(4);
  AppendText(small, "ABCDEF");
  EXPECT_EQ(small, "ABCD");
}

TEST(Case437, AsciiAndAccentedPairs) {
  const ShortString word = Bytes({'g', 'r', 0x81, 0xE1, 'e'});  // "grüße"
  EXPECT_EQ(UpperText(word), Bytes({'G', 'R', 0x9A, 0xE1, 'E'}));
  EXPECT_EQ(LoCase437(0x80), 0x87);
  EXPECT_EQ(UpCase437(0xA4), 0xA5);
  EXPECT_EQ(UpCase437('{'), '{');
  EXPECT_EQ(LoCase437('Z'), 'z');
  for (int c = 0; c < 256; ++c) {
    const auto u = UpCase437(static_cast<std::uint8_t>(c));
    if (u != c) {
      EXPECT_EQ(LoCase437(u), c) << c;
    }
  }
}

TEST(StripChar, Modes) {
  EXPECT_EQ(StripChar('B', ' ', "  A B  "), "A B");
  EXPECT_EQ(StripChar('b', ' ', "  A B  "), "A B");
  EXPECT_EQ(StripChar('L', ' ', "  A B  "), "A B  ");
  EXPECT_EQ(StripChar('R', ' ', "  A B  "), "  A B");
  EXPECT_EQ(StripChar('A', ' ', "  A B  "), "AB");
  EXPECT_EQ(StripChar('x', ' ', "  A B  "), "  A B  ");
  EXPECT_EQ(StripChar('B', ' ', "    "), "");
  EXPECT_EQ(StripChar('B', ' ', "\tA "), "\tA");
}

TEST(Words, StartCountSpan) {
  EXPECT_EQ(WordCount("PKUNZIP /X  FOO"), 3);
  EXPECT_EQ(WordCount(""), 0);
  EXPECT_EQ(WordCount(" / /"), 0);
  EXPECT_EQ(WordStart(1, 3, "a/b c"), 5);
  EXPECT_EQ(WordStart(1, 2, "ab "), 0);
  EXPECT_EQ(WordStart(1, 0, "ab"), 0);
  EXPECT_EQ(WordStart(5, 1, "ab"), 0);
  // A scan that starts inside a word counts it again from there.
  EXPECT_EQ(WordStart(2, 1, "abc d"), 2);
  EXPECT_EQ(WordSpan(2, 2, "a b  c d"), "b  c");
  const ShortString line("x y/");
  EXPECT_EQ(WordSpan(WordCount(line), 1, line), "y");
  EXPECT_EQ(WordSpan(3, 1, "a b"), "");
  EXPECT_EQ(WordSpan(1, 5, " a b "), "a b");
}

TEST(IntToText, Decimal) {
  EXPECT_EQ(IntToText(-32768), "-32768");
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(255), "255");
  EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
}

TEST(ShortStringType, CapacityCutsSilently) {
  ShortString ext(".ZIPX", 4);
  EXPECT_EQ(ext, ".ZIP");
  ShortString name(8);
  name = "LONGERNAME";
  EXPECT_EQ(name, "LONGERNA");
  EXPECT_EQ((ShortString(std::string(200, 'A')) + std::string(100, 'B')).Length(), 255);
}

}  // namespace

namespace {

// The primitives against a plain model of their rules, over random strings,
// positions and counts (fixed seed), including NUL and high bytes.
TEST(StringModel, RandomPositionsAndCounts) {
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  auto randomText = [&](int maxLen) {
    std::string t(static_cast<std::size_t>(next(maxLen + 1)), '\0');
    for (char& c : t) c = static_cast<char>("AB\0\xE1"[next(4)]);
    return t;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string s = randomText(12);
    const std::string sub = randomText(4);
    const ShortString ss{std::string_view(s)}, ssub{std::string_view(sub)};
    const int index = next(20) - 4, count = next(20) - 4, capacity = 1 + next(16);
    const int len = static_cast<int>(s.size());

    const std::size_t found = sub.empty() ? std::string::npos : s.find(sub);
    EXPECT_EQ(FindText(ssub, ss), found == std::string::npos ? 0 : static_cast<int>(found) + 1);

    const int from = index < 1 ? 1 : index;
    const std::string copy = from > len || count <= 0 ? "" : s.substr(from - 1, static_cast<std::size_t>(count));
    EXPECT_EQ(CopyText(ss, index, count), copy);

    std::string deleted = s;
    int di = index, dc = count;
    if (di < 1) dc -= 1 - di, di = 1;
    if (dc > 0 && di <= len) deleted.erase(static_cast<std::size_t>(di - 1), static_cast<std::size_t>(dc));
    ShortString d(ss);
    DeleteText(d, index, count);
    EXPECT_EQ(d, deleted);

    std::string inserted = s;
    const int point = std::min(std::max(index - 1, 0), len);
    if (!sub.empty() && point < capacity)
      inserted = (s.substr(0, static_cast<std::size_t>(point)) + sub + s.substr(static_cast<std::size_t>(point)))
                     .substr(0, static_cast<std::size_t>(capacity));
    ShortString ins(ss);
    InsertText(ssub, ins, capacity, index);
    EXPECT_EQ(ins, inserted);
  }
}

}  // namespace
