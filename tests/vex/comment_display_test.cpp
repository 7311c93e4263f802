// Comment text on the emulated screen: ANSI colours and cursor moves.
#include <gtest/gtest.h>

#include <string>

#include "dos/pc/profile.h"
#include "dos/pc/screen.h"
#include "vex/comment_display.h"

namespace vextest {
namespace {

void Show(const std::string& text) { vex::DisplayCommentText(reinterpret_cast<const std::uint8_t*>(text.c_str())); }

TEST(CommentScreen, ColoursAndCursorSequences) {
  dos::pc::ResetMachine(dos::pc::MachineProfile{});
  dos::pc::VideoSetCursor(0, 2, 0);
  Show("\x1b[1;33mWARNING\x1b[0m ok");
  EXPECT_EQ(dos::pc::ScreenChar(2, 0), 'W');
  EXPECT_EQ(dos::pc::ScreenAttribute(2, 0), 0x0E);  // bright yellow on black
  EXPECT_EQ(dos::pc::ScreenAttribute(2, 6), 0x0E);
  EXPECT_EQ(dos::pc::ScreenChar(2, 8), 'o');
  EXPECT_EQ(dos::pc::ScreenAttribute(2, 8), 0x07);
  // The colour set in one comment holds for the next.
  Show("\x1b[44m");
  dos::pc::VideoSetCursor(0, 3, 0);
  Show("blue");
  EXPECT_EQ(dos::pc::ScreenAttribute(3, 0), 0x17);
  Show("\x1b[0m");
  // Cursor: position, moves that stop at the edges, save and restore, tab.
  Show("\x1b[5;10H\x1b[sX\x1b[99A\x1b[uY\x1b[200CZ\tT");
  EXPECT_EQ(dos::pc::ScreenChar(4, 9), 'Y');  // restored over the X
  EXPECT_EQ(dos::pc::ScreenChar(4, 79), 'Z');
  // A sequence without a final letter is shown after ESC "[".
  dos::pc::VideoSetCursor(0, 10, 0);
  Show("\x1b[12");
  EXPECT_EQ(dos::pc::ScreenChar(10, 0), '1');
  EXPECT_EQ(dos::pc::ScreenChar(10, 1), '2');
}

// An ESC that starts no sequence is a character like any other: the walk
// goes on past it (a lone ESC once stopped it for good).
TEST(CommentScreen, EscWithoutBracketIsShownAndPassed) {
  const struct {
    const char* text;
    const char* row;  // what row 0 shows afterwards
  } cases[] = {
      // clang-format off
      {"Hello\x1bWorld", "Hello\x1bWorld"},
      {"\x1b", "\x1b"},
      {"\x1b\x1b[1mA", "\x1b" "A"},
      {"a\x1b\tb", "a\x1b        b"},
      {"\x1b" "x\x1b" "y", "\x1bx\x1by"},
      // clang-format on
  };
  for (const auto& c : cases) {
    dos::pc::ResetMachine(dos::pc::MachineProfile{});
    Show(c.text);
    std::string row = dos::pc::DumpScreenText().substr(0, std::string(c.row).size());
    EXPECT_EQ(row, c.row) << c.text;
  }
  Show("\x1b[0m");
}

}  // namespace
}  // namespace vextest
