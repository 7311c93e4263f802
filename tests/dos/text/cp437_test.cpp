// Code page 437 conversions and case mapping.
#include <gtest/gtest.h>

#include "dos/files/console_render.h"
#include "dos/text/cp437.h"

namespace {

TEST(Cp437, RoundTripsEveryUpperHalfByte) {
  for (int c = 0x20; c < 0x100; ++c) {
    if (c == 0x7F) continue;
    std::string one(1, static_cast<char>(c)), back;
    ASSERT_TRUE(dos::Utf8ToCp437(dos::Cp437ToUtf8(one), back)) << c;
    EXPECT_EQ(back, one) << c;
  }
  EXPECT_EQ(dos::Cp437ToUtf8("\xFE\xB3"), "\xE2\x96\xA0\xE2\x94\x82");  // filled square, bar
}

TEST(Cp437, RejectsWhatTheCodePageLacksAndBadUtf8) {
  std::string out;
  EXPECT_FALSE(dos::Utf8ToCp437("\xE2\x82\xAC", out));  // euro sign
  EXPECT_FALSE(dos::Utf8ToCp437("a\xC3", out));         // cut short
  EXPECT_FALSE(dos::Utf8ToCp437("\xC0\xAF", out));      // overlong "/"
  EXPECT_FALSE(dos::Utf8ToCp437("\xFF", out));
  EXPECT_TRUE(dos::Utf8ToCp437("M\xC3\xA4rz", out));
  EXPECT_EQ(out, "M\x84rz");
}

TEST(Cp437, CaseMapping) {
  EXPECT_EQ(dos::Cp437UpperText("abc\x84\x81\x87z"), "ABC\x8E\x9A\x80Z");
  EXPECT_EQ(dos::Cp437LowerText("ABC\x8E\x99"), "abc\x84\x94");
  EXPECT_EQ(dos::Cp437Upper(0xE1), 0xE1);  // sharp s has no capital
}

TEST(Cp437, TerminalRenderingKeepsControls) {
  EXPECT_EQ(dos::RenderCp437ForTerminal("a\r\n\x07\x1B\xFE"), "a\r\n\x07\x1B\xE2\x96\xA0");
}

}  // namespace
