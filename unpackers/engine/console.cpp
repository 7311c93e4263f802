#include "unpackers/engine/console.h"

#include "dos/console.h"
#include "dos/files.h"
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
  // The question must be seen also when the output goes to NUL (QX's /Q).
  auto show = [](const std::string& text) {
    if (g_toError || !dos::HandleIsConsole(1)) dos::ConsoleWriteError(text);
    else dos::ConsoleWrite(text);
  };
  show("Password for " + archive + ": ");
  std::string typed;
  for (;;) {
    dos::u16 key = dos::pc::ReadKey();
    char c = static_cast<char>(key & 0xFF);
    if (key == dos::pc::kKeyEsc) {
      show("\r\n");
      return false;
    }
    if (c == '\r' || c == '\n') break;
    if (c == '\b') {
      if (!typed.empty()) typed.pop_back();
    } else if (c) {
      typed += c;
    }
  }
  show("\r\n");
  password = typed;
  return !typed.empty();
}

}  // namespace unpack
