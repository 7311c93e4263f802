// The video BIOS (INT 10h) on an 80x25 colour text screen whose cells live
// at B800:0000 (character, attribute). The BIOS data area holds the mode
// (40:49 = 3), columns (40:4A = 80), cursor of page 0 (40:50, column low,
// row high), active page (40:62) and rows - 1 (40:84 = 24).
//
// When standard output is a terminal, what is written to the screen is also
// shown there as it is put, in ANSI colours, CP437 as UTF-8 glyphs; cursor
// changes move the terminal cursor relative to where it is.
#pragma once
#include <string>
#include <string_view>
#include "dos/types.h"

namespace dos::pc {

inline constexpr u8 kScreenColumns = 80;
inline constexpr u8 kScreenRows = 25;
inline constexpr u16 kRowsByteOffset = 0x0084;

void VideoSetMode(u8 mode);                          // 00h (3 clears)
void VideoSetCursor(u8 page, u8 row, u8 column);     // 02h
void VideoGetCursor(u8 page, u8& row, u8& column);   // 03h
void VideoTeletype(u8 ch, u8 attribute);             // 0Eh (cells keep their attribute)
void VideoGetMode(u8& mode, u8& columns, u8& page);  // 0Fh
// 13h with AL=01h: writes the string at row/column with one attribute and
// leaves the cursor after it; CR, LF, BS and BEL act as teletype does and
// the screen scrolls up at the bottom.
void VideoWriteString(u8 page, u8 attribute, u8 row, u8 column, std::string_view text);

// Keeps the cursor and cells in step with bytes the console wrote to the
// terminal itself (teletype into the model only, nothing is shown). Does
// nothing when standard output is not a terminal.
void ScreenFollowConsole(std::string_view bytes);

// The cells for tests: 25 lines of 80 characters each ending in '\n', and
// the attributes of the same cells as two hex digits per cell.
std::string DumpScreenText();
std::string DumpScreenAttributes();
u8 ScreenChar(u8 row, u8 column);
u8 ScreenAttribute(u8 row, u8 column);

// The speaker: Beep(800 Hz, 250 ms) rings the terminal bell when standard
// output is a terminal; nothing otherwise.
void Beep(u16 hertz, u16 milliseconds);

// UTF-8 glyph of a code page 437 byte.
std::string_view Cp437Glyph(u8 ch);

}  // namespace dos::pc
