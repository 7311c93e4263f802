#include "unpackers/engine/console.h"

#include "dos/files/console.h"
#include "dos/files/files.h"
#include "dos/pc/keyboard.h"
#include "dos/text/printable.h"

namespace unpack {

namespace {
bool g_toError = false;
}

// Member and archive names come from outside: no control character of
// theirs reaches the terminal (the messages' own CR LF stay).
void Say(const std::string& text) {
  if (g_toError) dos::ConsoleWriteError(dos::PrintableMessage(text));
  else dos::ConsoleWrite(dos::PrintableMessage(text));
}

void MessagesToError() { g_toError = true; }

bool AskPassword(const std::string& archive, std::string& password) {
  if (!dos::pc::KeyboardIsTerminal() && !dos::pc::KeyWaiting()) return false;
  // The question must be seen also when the output goes to NUL (QX's /Q).
  auto show = [](const std::string& text) {
    if (g_toError || !dos::HandleIsConsole(1)) dos::ConsoleWriteError(dos::PrintableMessage(text));
    else dos::ConsoleWrite(dos::PrintableMessage(text));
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
