#include "unpackers/engine/console.h"

#include "dos/console.h"

namespace unpack {

namespace {
bool g_toError = false;
}

void Say(const std::string& text) {
  if (g_toError) dos::ConsoleWriteError(text);
  else dos::ConsoleWrite(text);
}

void MessagesToError() { g_toError = true; }

}  // namespace unpack
