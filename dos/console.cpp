#include "dos/console.h"

#include "dos/console_render.h"
#include "dos/cp437.h"
#include "dos/files.h"
#include "dos/pc/breaks.h"
#include "dos/pc/screen.h"

namespace dos {

std::string RenderCp437ForTerminal(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0x7F) out += "\xE2\x8C\x82";  // house glyph
    else if (c < 0x80) out += ch;
    else out += Cp437ToUtf8(std::string_view(&ch, 1));
  }
  return out;
}

namespace {
void WriteThrough(u16 handle, std::string_view bytes) {
  while (!bytes.empty()) {
    u32 done = 0;
    if (WriteFileLarge(handle, bytes.data(), static_cast<u32>(bytes.size()), done) || done == 0) return;
    bytes.remove_prefix(done);
  }
}
}  // namespace

void ConsoleWrite(std::string_view bytes) {
  pc::CheckBreak();  // console output is a Ctrl-C check point, as in DOS
  WriteThrough(1, bytes);
  pc::ScreenFollowConsole(bytes);  // the BIOS cursor follows the terminal
}
void ConsoleWriteError(std::string_view bytes) { WriteThrough(2, bytes); }

}  // namespace dos
