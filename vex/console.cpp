// Console services on the emulated PC: standard output through DOS, keys
// through the BIOS keyboard buffer, the speaker.
#include "vex/console.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "dos/files/console.h"
#include "dos/pc/keyboard.h"
#include "dos/pc/screen.h"
#include "dos/text/printable.h"
#include "vex/state.h"

namespace vex {

namespace {
int LastKeyRead = 0;
constexpr int kEsc = 27;

int KeyChar(std::uint16_t key) { return key & 0xFF; }
}  // namespace

// Names in messages (entries, paths, the archive's texts) come from
// outside: no control character of theirs reaches the terminal. The
// messages' own line ends are LF alone.
void Print(const char* format, ...) {
  char small[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof small) {
    dos::ConsoleWrite(dos::PrintableMessage(std::string_view(small, static_cast<std::size_t>(n)), "\n"));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  big.resize(static_cast<std::size_t>(n));
  dos::ConsoleWrite(dos::PrintableMessage(big, "\n"));
}

void Write(const char* text) { dos::ConsoleWrite(text); }

void FlushOutput() {}  // ConsoleWrite is unbuffered, as DOS writes are

bool KeyWaiting() { return dos::pc::KeyWaiting(); }

int ReadKeyNoEcho() { return KeyChar(dos::pc::ReadKey()); }

void WaitForKeyPress() { dos::pc::WaitForKey(); }

std::uint16_t PollEscape() {
  while (dos::pc::KeyWaiting()) {
    LastKeyRead = ReadKeyNoEcho();
    if (LastKeyRead == kEsc) ErrorCode = kExitCancel;
  }
  return ErrorCode;
}

int LastKey() { return LastKeyRead; }

int AskChoice(const char* question) {
  Print("\n %s (Yes,Always,No,Cancel) ", question);
  FlushOutput();
  static const char* const kAnswers[] = {"Yes", "Always", "No", "Cancel"};
  for (;;) {
    int key = ReadKeyNoEcho();
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    int answer = key == 'Y' ? 0 : key == 'A' ? 1 : key == 'N' ? 2 : (key == 'C' || key == kEsc) ? 3 : -1;
    if (answer >= 0) {
      Write(kAnswers[answer]);
      return answer;
    }
  }
}

void Beep() { dos::pc::Beep(800, 250); }

void Wait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void WriteConsoleDirect(const char* text) {
  for (; *text; ++text) dos::pc::VideoTeletype(static_cast<std::uint8_t>(*text), 0x07);
}

}  // namespace vex
