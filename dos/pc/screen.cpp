// The text screen: cells at B800:0000, cursor and mode in the BIOS data
// area, mirrored to the terminal when standard output is one.
#include "dos/pc/screen.h"

#include <cstring>
#include <string>
#include "dos/pc/address_space.h"
#include "dos/pc/breaks.h"
#include "dos/pc/machine_state.h"
#include "dos/pc/terminal.h"
#include "dos/text/cp437.h"

namespace dos::pc {
namespace {

constexpr u8 kDefaultAttribute = 0x07;

// Glyphs of the control range as the video hardware draws them.
const char* const kLowGlyphs[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

u8* Cell(u8 row, u8 column) { return Ptr(kTextScreenSegment, u16((row * kScreenColumns + column) * 2)); }

void GetCursorRaw(u8& row, u8& column) {
  column = ReadByte(kBiosDataSegment, 0x50);
  row = ReadByte(kBiosDataSegment, 0x51);
  if (row >= kScreenRows) row = kScreenRows - 1;
  if (column >= kScreenColumns) column = kScreenColumns - 1;
}

void SetCursorRaw(u8 row, u8 column) {
  WriteByte(kBiosDataSegment, 0x50, column);
  WriteByte(kBiosDataSegment, 0x51, row);
}

void ClearCells() {
  for (u8 r = 0; r < kScreenRows; ++r)
    for (u8 c = 0; c < kScreenColumns; ++c) {
      Cell(r, c)[0] = ' ';
      Cell(r, c)[1] = kDefaultAttribute;
    }
}

void ScrollUp() {
  std::memmove(Cell(0, 0), Cell(1, 0), size_t(kScreenRows - 1) * kScreenColumns * 2);
  for (u8 c = 0; c < kScreenColumns; ++c) {
    Cell(kScreenRows - 1, c)[0] = ' ';
    Cell(kScreenRows - 1, c)[1] = kDefaultAttribute;
  }
}

// ANSI colours of a text attribute (the colour bits are in IRGB order,
// ANSI in BGR: 0, 4, 2, 6, 1, 5, 3, 7 map across).
std::string SgrFor(u8 attribute) {
  if (attribute == 0x07) return "\x1b[0m";  // plain text: the terminal's own colours
  static const char kMap[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
  std::string s = "\x1b[0;";
  s += (attribute & 0x08) ? "9" : "3";
  s += kMap[attribute & 7];
  s += ";4";
  s += kMap[(attribute >> 4) & 7];
  if (attribute & 0x80) s += ";5";
  s += 'm';
  return s;
}

// What to show on the terminal, collected during one service call.
struct TerminalEcho {
  bool enabled = ScreenIsTerminal();
  std::string out;
  int attribute = -1;
  void Put(u8 ch, u8 attr) {
    if (!enabled) return;
    if (attr != attribute) {
      out += SgrFor(attr);
      attribute = attr;
    }
    out += Cp437Glyph(ch);
  }
  void Control(const char* s) {
    if (enabled) out += s;
  }
  void Move(int rows, int columns) {
    if (!enabled) return;
    if (rows < 0) out += "\x1b[" + std::to_string(-rows) + "A";
    if (rows > 0) out += "\x1b[" + std::to_string(rows) + "B";
    if (columns > 0) out += "\x1b[" + std::to_string(columns) + "C";
    if (columns < 0) out += "\x1b[" + std::to_string(-columns) + "D";
  }
  ~TerminalEcho() {
    if (!enabled || out.empty()) return;
    if (attribute >= 0 && attribute != 0x07) out += "\x1b[0m";
    WriteScreen(out);
  }
};

// The terminal shows the 80x25 screen as the 25 rows from where the
// screen's row 0 is. Until a program places the cursor or clears, text only
// flows down as on any terminal; the first time it does, the rows below the
// cursor that the screen needs are made on the terminal (scrolling it if
// it must), so that every row of the screen is on the terminal from then on
// and positions land where the screen says.
bool g_regionShown = false;

void ShowRegion(TerminalEcho& echo) {
  if (g_regionShown || !echo.enabled) return;
  g_regionShown = true;
  u8 row, column;
  GetCursorRaw(row, column);
  int below = kScreenRows - 1 - row;
  if (below <= 0) return;
  for (int i = 0; i < below; ++i)
    echo.Control(
        "\x1b"
        "D");  // index: down, scrolling at the bottom
  echo.Move(-below, 0);
}

// Clears the screen's rows on the terminal and nothing else (not the rows
// above it, not the scroll-back); leaves the terminal cursor at row 0,
// column 0 of the screen.
void ClearRegion(TerminalEcho& echo, u8 fromRow) {
  if (!echo.enabled) return;
  int termRows, termColumns;
  ScreenTerminalSize(termRows, termColumns);
  std::string blank(termColumns < kScreenColumns ? size_t(termColumns) : size_t(kScreenColumns), ' ');
  echo.Move(-int(fromRow), 0);
  echo.Control("\r\x1b[0m");
  for (u8 r = 0; r < kScreenRows; ++r) {
    echo.Control(blank.c_str());
    echo.Control("\r");
    if (r + 1 < kScreenRows)
      echo.Control(
          "\x1b"
          "D");
  }
  echo.Move(-(kScreenRows - 1), 0);
}

// One character as teletype writes it. `attribute` < 0 keeps the cell's.
void Teletype(u8 ch, int attribute, TerminalEcho* echo) {
  u8 row, column;
  GetCursorRaw(row, column);
  switch (ch) {
    case '\r':
      column = 0;
      if (echo) echo->Control("\r");
      break;
    case '\n':
      if (row == kScreenRows - 1) ScrollUp();
      else ++row;
      if (echo)
        echo->Control(
            "\x1b"
            "D");  // index: down, same column, scrolls
      break;
    case '\b':
      if (column > 0) {
        --column;
        if (echo) echo->Control("\b");
      }
      break;
    case 0x07: Beep(800, 250); break;
    default: {
      u8* cell = Cell(row, column);
      cell[0] = ch;
      if (attribute >= 0) cell[1] = u8(attribute);
      if (echo) echo->Put(ch, cell[1]);
      // The screen wraps after column 79 whatever the terminal's width: the
      // echo goes to the start of the next row itself (on an 80-column
      // terminal the CR ends the pending wrap first).
      if (++column == kScreenColumns) {
        column = 0;
        if (row == kScreenRows - 1) ScrollUp();
        else ++row;
        if (echo)
          echo->Control(
              "\r\x1b"
              "D");
      }
    }
  }
  SetCursorRaw(row, column);
}

// Where the terminal's cursor column is while it shows console output: it
// wraps at its own width (which need not be 80), after a pending wrap at the
// last column, and its line feed may return to column 0. The screen's cursor
// follows the terminal's rows; its column is that one, kept to 0-79.
int g_followColumn = 0;

void FollowConsoleByte(u8 ch, int width) {
  u8 row, column;
  GetCursorRaw(row, column);
  if ((g_followColumn < kScreenColumns ? g_followColumn : kScreenColumns - 1) != column)
    g_followColumn = column;  // the cursor was placed meanwhile
  auto lineFeed = [&row] {
    if (row == kScreenRows - 1) ScrollUp();
    else ++row;
  };
  switch (ch) {
    case '\r': g_followColumn = 0; break;
    case '\n':
      lineFeed();
      if (StdoutNewlineReturns()) g_followColumn = 0;
      else if (g_followColumn >= width) g_followColumn = width - 1;
      break;
    case '\b':
      if (g_followColumn >= width) g_followColumn = width - 1;
      if (g_followColumn > 0) --g_followColumn;
      break;
    case '\t':
      if (g_followColumn < width) g_followColumn = (g_followColumn / 8 + 1) * 8;
      if (g_followColumn > width - 1) g_followColumn = width - 1;
      break;
    case 0x07: break;  // the terminal rang its bell itself
    default:
      if (g_followColumn >= width) {  // the pending wrap
        lineFeed();
        g_followColumn = 0;
      }
      if (g_followColumn < kScreenColumns) Cell(row, u8(g_followColumn))[0] = ch;
      ++g_followColumn;
  }
  SetCursorRaw(row, u8(g_followColumn < kScreenColumns ? g_followColumn : kScreenColumns - 1));
}

void Enter() {
  Machine();
  EnsureBreakSignal();
  CheckBreak();
}

}  // namespace

void BuildScreen(MachineState& m) {
  g_regionShown = false;
  g_followColumn = 0;
  for (u32 i = 0; i < u32(kScreenRows) * kScreenColumns; ++i) {
    m.memory[Linear(kTextScreenSegment, 0) + i * 2] = ' ';
    m.memory[Linear(kTextScreenSegment, 0) + i * 2 + 1] = kDefaultAttribute;
  }
}

std::string_view Cp437Glyph(u8 ch) {
  if (ch < 32) return kLowGlyphs[ch];
  if (ch == 0x7F) return "⌂";
  if (ch < 0x80) {
    static char ascii[128][2];
    ascii[ch][0] = char(ch);
    return std::string_view(ascii[ch], 1);
  }
  static std::string high[128];
  std::string& g = high[ch - 0x80];
  if (g.empty()) g = Cp437ToUtf8(std::string(1, char(ch)));
  return g;
}

void VideoSetMode(u8 mode) {
  Enter();
  WriteByte(kBiosDataSegment, 0x49, mode & 0x7F);
  if (mode & 0x80) return;  // bit 7: keep the screen's contents
  u8 row, column;
  GetCursorRaw(row, column);
  TerminalEcho echo;
  ShowRegion(echo);
  ClearRegion(echo, row);
  ClearCells();
  SetCursorRaw(0, 0);
}

void VideoSetCursor(u8 page, u8 row, u8 column) {
  Enter();
  if (row >= kScreenRows) row = kScreenRows - 1;
  if (column >= kScreenColumns) column = kScreenColumns - 1;
  u8 oldRow, oldColumn;
  GetCursorRaw(oldRow, oldColumn);
  if (row == oldRow && column == oldColumn) return;
  TerminalEcho echo;
  ShowRegion(echo);
  SetCursorRaw(row, column);
  echo.Move(int(row) - oldRow, int(column) - oldColumn);
}

void VideoGetCursor(u8 page, u8& row, u8& column) {
  Enter();
  GetCursorRaw(row, column);
}

void VideoTeletype(u8 ch, u8 attribute) {
  Enter();
  TerminalEcho echo;
  Teletype(ch, -1, &echo);  // text modes keep the cell's attribute
}

void VideoGetMode(u8& mode, u8& columns, u8& page) {
  Enter();
  mode = ReadByte(kBiosDataSegment, 0x49);
  columns = u8(ReadWord(kBiosDataSegment, 0x4A));
  page = ReadByte(kBiosDataSegment, 0x62);
}

void VideoWriteString(u8 page, u8 attribute, u8 row, u8 column, std::string_view text) {
  Enter();
  VideoSetCursor(page, row, column);
  TerminalEcho echo;
  for (char c : text) Teletype(u8(c), attribute, &echo);
}

void ScreenFollowConsole(std::string_view bytes) {
  if (!StdoutIsTerminal()) return;  // redirected output never reaches the screen
  Machine();
  int rows, width;
  ScreenTerminalSize(rows, width);
  for (char c : bytes) FollowConsoleByte(u8(c), width);
}

std::string DumpScreenText() {
  Machine();
  std::string s;
  for (u8 r = 0; r < kScreenRows; ++r) {
    for (u8 c = 0; c < kScreenColumns; ++c) s += char(Cell(r, c)[0]);
    s += '\n';
  }
  return s;
}

std::string DumpScreenAttributes() {
  Machine();
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (u8 r = 0; r < kScreenRows; ++r) {
    for (u8 c = 0; c < kScreenColumns; ++c) {
      u8 a = Cell(r, c)[1];
      s += kHex[a >> 4];
      s += kHex[a & 15];
    }
    s += '\n';
  }
  return s;
}

u8 ScreenChar(u8 row, u8 column) {
  Machine();
  return row < kScreenRows && column < kScreenColumns ? Cell(row, column)[0] : 0;
}

u8 ScreenAttribute(u8 row, u8 column) {
  Machine();
  return row < kScreenRows && column < kScreenColumns ? Cell(row, column)[1] : 0;
}

void Beep(u16 hertz, u16 milliseconds) {
  if (hertz && milliseconds) WriteScreen("\a");
}

}  // namespace dos::pc
