// The console writer: standard output and error through handles 1 and 2,
// held in blocks when asked, CP437 rendered for the terminal.
#include "dos/files/console.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "dos/files/console_render.h"
#include "dos/files/files.h"
#include "dos/machine_hooks.h"
#include "dos/text/cp437.h"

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

bool StandardStreamsInUtf8() {
  static const bool utf8 = [] {
    const char* value = std::getenv(kConsoleEncodingVariable);
    std::string v;
    for (const char* p = value ? value : ""; *p; ++p)
      v += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    if (v == "utf8" || v == "utf-8") return true;
    if (!v.empty() && v != "cp437") {
      std::string text = std::string(kConsoleEncodingVariable) + ": unknown value \"" + value + "\", cp437 used\n";
      ssize_t ignored = write(2, text.data(), text.size());  // not through DOS: decided first
      (void)ignored;
    }
    return false;
  }();
  return utf8;
}

namespace {
constexpr std::size_t kHeldBytes = 16384;
bool g_holding = false;
std::string& Held() {
  static auto* held = new std::string;
  return *held;
}
}  // namespace

void HoldConsoleOutput(bool hold) {
  FlushConsoleOutput();
  g_holding = hold && !HandleIsConsole(1);
}

void FlushConsoleOutput() {
  if (Held().empty()) return;
  std::string bytes;
  bytes.swap(Held());
  WriteThrough(1, bytes);
}

void ConsoleWrite(std::string_view bytes) {
  MachineCheckBreak();  // console output is a Ctrl-C check point, as in DOS
  if (g_holding) {
    Held().append(bytes);
    if (Held().size() >= kHeldBytes) FlushConsoleOutput();
  } else {
    WriteThrough(1, bytes);
  }
  MachineFollowConsole(bytes);  // the BIOS cursor follows the terminal
}
void ConsoleWriteError(std::string_view bytes) {
  FlushConsoleOutput();
  WriteThrough(2, bytes);
}

}  // namespace dos
