#include "vex/comment_display.h"

#include <cstring>
#include <string_view>

#include "dos/pc/address_space.h"
#include "dos/pc/keyboard.h"
#include "dos/pc/screen.h"
#include "vex/console.h"
#include "vex/decoder/decoder.h"
#include "vex/reader.h"
#include "vex/state.h"

namespace vex {

std::uint8_t TextAttribute = 0x07;

namespace {

int AnsiForeground = 0;
int AnsiBackground = 0;
int AnsiBold = 0;
int AnsiBlink = 0;
int SavedRow = 0;
int SavedColumn = 0;
constexpr std::uint8_t kEsc = 27;
constexpr int kColourMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr char kFinalLetters[] = "fABCDsuJKmH";

std::uint8_t ActivePage() {
  std::uint8_t mode, columns, page;
  dos::pc::VideoGetMode(mode, columns, page);
  return page;
}

void WriteAtCursor(std::string_view text) {
  std::uint8_t page = ActivePage();
  std::uint8_t row, column;
  dos::pc::VideoGetCursor(page, row, column);
  dos::pc::VideoWriteString(page, TextAttribute, row, column, text);
}

int LastRow() { return dos::pc::ReadByte(dos::pc::kBiosDataSegment, dos::pc::kRowsByteOffset); }

void ApplyColour(int n) {
  if (n == 0) {
    AnsiBold = 0;
    AnsiBlink = 0;
    AnsiBackground = 0;
    AnsiForeground = 7;
  } else if (n == 1) {
    AnsiBold = 1;
  } else if (n == 5) {
    AnsiBlink = 1;
  } else if (n >= 30 && n <= 37) {
    AnsiForeground = n - 30;
  } else if (n >= 40 && n <= 47) {
    AnsiBackground = n - 40;
  }
  TextAttribute = static_cast<std::uint8_t>((kColourMap[AnsiForeground] + 8 * AnsiBold) |
                                            (kColourMap[AnsiBackground] + 8 * AnsiBlink) << 4);
}

// p points after ESC "["; returns where the walk goes on.
const std::uint8_t* AnsiSequence(const std::uint8_t* p) {
  const std::uint8_t* final = p;
  while (*final && !std::strchr(kFinalLetters, *final)) ++final;
  if (!*final) return p;  // no final letter: only ESC and "[" are skipped
  int params[16];
  int count = 0;
  for (const std::uint8_t* q = p; q < final;) {
    int n = 0;
    while (q < final && *q >= '0' && *q <= '9') {
      if (n < 10000) n = n * 10 + (*q - '0');
      ++q;
    }
    if (count < 16) params[count++] = n;
    if (q < final) ++q;  // the separator
  }
  std::uint8_t page = ActivePage();
  std::uint8_t r, c;
  dos::pc::VideoGetCursor(page, r, c);
  int row = r;
  int column = c;
  int n = count > 0 ? params[0] : 1;
  switch (*final) {
    case 'A':
      row -= n;
      if (row < 0) row = 0;
      break;
    case 'B':
      row += n;
      if (row > LastRow()) row = LastRow();
      break;
    case 'C':
      column += n;
      if (column > 79) column = 79;
      break;
    case 'D':
      column -= n;
      if (column < 0) column = 0;
      break;
    case 'H':
    case 'f':
      row = count > 0 ? params[0] - 1 : 0;
      column = count > 1 ? params[1] - 1 : 0;
      break;
    case 'J':
      if (*p == '2') dos::pc::VideoSetMode(3);
      row = 0;
      column = 0;
      break;
    case 'K': break;
    case 'm':
      for (int k = 0; k < count; ++k) ApplyColour(params[k]);
      break;
    case 's':
      SavedRow = row;
      SavedColumn = column;
      break;
    case 'u':
      row = SavedRow;
      column = SavedColumn;
      break;
  }
  // The cursor stays on the screen whatever the parameters say.
  if (row < 0) row = 0;
  if (row > LastRow()) row = LastRow();
  if (column < 0) column = 0;
  if (column > 79) column = 79;
  dos::pc::VideoSetCursor(page, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
  return final + 1;
}

// A line break goes to standard output; when that is not the console, the
// screen gets it too, so the comment text stays readable there.
void LineBreak() {
  Write("\n");
  if (OutputNotConsole) WriteConsoleDirect("\r\n");
}

}  // namespace

void DisplayCommentText(const std::uint8_t* p) {
  while (*p) {
    if (*p == kEsc && p[1] == '[') {
      p = AnsiSequence(p + 2);
    } else if (*p == '\n') {
      LineBreak();
      p += p[1] == '\r' ? 2 : 1;
    } else if (*p == '\r') {
      LineBreak();
      ++p;
    } else if (*p == '\t') {
      WriteAtCursor("        ");
      ++p;
    } else {
      // The run takes its first byte whatever it is, so an ESC that starts
      // no sequence is shown as a character and the walk always advances.
      const std::uint8_t* start = p++;
      while (*p && *p != kEsc && *p != '\n' && *p != '\r' && *p != '\t' && p - start < 255) ++p;
      WriteAtCursor(std::string_view(reinterpret_cast<const char*>(start), p - start));
    }
  }
}

std::uint8_t* DecodeComment(bool mainHeader) {
  if (!(HeaderFlags() & kFlagComment)) return nullptr;
  int sizeAt = mainHeader ? kOffAuthText + HeaderBuffer[kOffAuthLength] : kOffName + HeaderWord(kOffNameLength);
  int dataAt = sizeAt + 2;
  if (dataAt >= kHeaderBufferSize) return nullptr;  // no room left for any text
  std::uint32_t capacity = static_cast<std::uint32_t>(kHeaderBufferSize - dataAt);
  std::uint32_t size = HeaderWord(sizeAt);
  if (size > capacity) size = capacity;
  DecompressComment(HeaderBuffer + dataAt, size, capacity, ErrorCode == 0);
  return HeaderBuffer + dataAt;
}

void ShowComment(const char* title, bool mainHeader) {
  std::uint8_t* text = DecodeComment(mainHeader);
  if (!text) return;
  Print("\n\n%s\n\n", title);
  DisplayCommentText(text);
  LineBreak();
  for (int k = 0; k < 5; ++k) {
    if (dos::pc::WaitForKeyFor(500)) {
      ReadKeyNoEcho();
      break;
    }
  }
}

}  // namespace vex
