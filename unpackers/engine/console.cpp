#include "unpackers/engine/console.h"

#include "dos/console.h"
#include "dos/pc/keyboard.h"

namespace unpack {

namespace {
bool g_toError = false;
}

void Say(const std::string& text) {
  if (g_toError) dos::ConsoleWriteError(text);
  else dos::ConsoleWrite(text);
}

void MessagesToError() { g_toError = true; }

bool AskPassword(const std::string& archive, std::string& password) {
  if (!dos::pc::KeyboardIsTerminal() && !dos::pc::KeyWaiting()) return false;
  Say("Password for " + archive + ": ");
  std::string typed;
  for (;;) {
    dos::u16 key = dos::pc::ReadKey();
    char c = static_cast<char>(key & 0xFF);
    if (key == dos::pc::kKeyEsc) {
      Say("\r\n");
      return false;
    }
    if (c == '\r' || c == '\n') break;
    if (c == '\b') {
      if (!typed.empty()) typed.pop_back();
    } else if (c) {
      typed += c;
    }
  }
  Say("\r\n");
  password = typed;
  return !typed.empty();
}

}  // namespace unpack
