// The text screen: mode, cells, cursor, scrolling, glyphs.
#include "dos/pc/screen.h"
#include <string>
#include "dos/pc/address_space.h"
#include "dos/pc/interrupts.h"
#include "pc_fixture.h"

using namespace dos;
using namespace dos::pc;

namespace {

class ScreenTest : public PcTest {};

std::string Row(int r) { return DumpScreenText().substr(size_t(r) * 81, 80); }
std::string AttrRow(int r) { return DumpScreenAttributes().substr(size_t(r) * 161, 160); }

TEST_F(ScreenTest, ModeThreeWithTwentyFiveRows) {
  EXPECT_EQ(ReadByte(kBiosDataSegment, kRowsByteOffset), 24);
  Regs r;
  r.ax = 0x0F00;
  Interrupt(0x10, r);
  EXPECT_EQ(r.al(), 3);
  EXPECT_EQ(r.ah(), 80);
  EXPECT_EQ(r.bh(), 0);
}

TEST_F(ScreenTest, ColouredStringLandsInTheCellsAndMovesTheCursor) {
  VideoWriteString(0, 0x0E, 3, 10, "WARNING");
  EXPECT_EQ(Row(3).substr(10, 7), "WARNING");
  EXPECT_EQ(AttrRow(3).substr(20, 14), "0E0E0E0E0E0E0E");
  EXPECT_EQ(AttrRow(3).substr(34, 2), "07");
  u8 row, column;
  VideoGetCursor(0, row, column);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(column, 17);
  // Through the registers: ES:BP string, CX length, BL attribute, DX position.
  WriteBytes(0x5000, 0, "ok", 2);
  Regs r;
  r.ax = 0x1301;
  r.bx = 0x001F;
  r.cx = 2;
  r.dx = 0x0500;
  r.es = 0x5000;
  r.bp = 0;
  Interrupt(0x10, r);
  EXPECT_EQ(ScreenChar(5, 0), 'o');
  EXPECT_EQ(ScreenAttribute(5, 1), 0x1F);
  r.ax = 0x0300;
  Interrupt(0x10, r);
  EXPECT_EQ(r.dx, 0x0502);
}

TEST_F(ScreenTest, ControlCharactersActLikeTeletype) {
  VideoWriteString(0, 0x07, 1, 0, "ab\bX\r\nline2");
  EXPECT_EQ(Row(1).substr(0, 3), "aX ");
  EXPECT_EQ(Row(2).substr(0, 5), "line2");
  u8 row, column;
  VideoGetCursor(0, row, column);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 5);
  // Wrapping at column 80 continues on the next row.
  VideoWriteString(0, 0x07, 10, 78, "wrap");
  EXPECT_EQ(Row(10).substr(78, 2), "wr");
  EXPECT_EQ(Row(11).substr(0, 2), "ap");
}

TEST_F(ScreenTest, BottomLineScrollsAndModeThreeClears) {
  VideoWriteString(0, 0x07, 0, 0, "top");
  VideoWriteString(0, 0x4F, 24, 0, "last\nnext");
  EXPECT_EQ(Row(23).substr(0, 4), "last");
  EXPECT_EQ(AttrRow(23).substr(0, 2), "4F");
  EXPECT_EQ(Row(24).substr(4, 4), "next");  // LF keeps the column
  EXPECT_EQ(Row(0).substr(0, 3), "   ");    // "top" scrolled off
  Regs r;
  r.ax = 0x0003;
  Interrupt(0x10, r);
  std::string blank;
  for (int i = 0; i < 25; ++i) blank += std::string(80, ' ') + "\n";
  EXPECT_EQ(DumpScreenText(), blank);
  u8 row, column;
  VideoGetCursor(0, row, column);
  EXPECT_EQ(row + column, 0);
}

TEST(GlyphTest, Cp437BytesAsUtf8) {
  EXPECT_EQ(Cp437Glyph('A'), "A");
  EXPECT_EQ(Cp437Glyph(0xFE), "■");
  EXPECT_EQ(Cp437Glyph(0xB3), "│");
  EXPECT_EQ(Cp437Glyph(0x01), "☺");
  EXPECT_EQ(Cp437Glyph(0x7F), "⌂");
}

}  // namespace
