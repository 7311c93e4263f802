// RunCommand: one command line as a handler would type it at the DOS
// prompt, started directly or through the command interpreter, plainly or
// through the swapper, with the free heap handed to DOS meanwhile.
#include "qx/launch/launcher.h"

#include <string>

#include "common/strings.h"
#include "dos/session/process.h"
#include "qx/launch/brought_programs.h"
#include "qx/launch/memory.h"
#include "qx/launch/search.h"
#include "qx/launch/start.h"
#include "qx/swap/swap.h"

std::int16_t LastRunResult = 0;

namespace {

constexpr std::uint32_t kMinHeapForRun = 4096;
constexpr std::uint16_t kModeFileHidden = 0x40;
constexpr std::uint16_t kModeXmsFirst = 0x10;
// "Cannot start" (0x0300 + DOS error 5) for a program an archive brought,
// or one of the current directory that PATH does not name.
constexpr std::uint16_t kCannotStartBrought = 0x0305;

bool Contains(const ShortString& s, char c) { return s.View().find(c) != std::string_view::npos; }

ShortString Comspec() {
  std::string value;
  dos::GetEnv("COMSPEC", value);
  return ShortString(value);
}

// Starts the line; the block has been shrunk as needed.
std::uint16_t Start(const ShortString& text, bool useSwap, std::uint16_t swapMethods) {
  const std::uint16_t viaPath = static_cast<std::uint16_t>(swapMethods + kModeFileHidden);
  const std::uint16_t named = static_cast<std::uint16_t>(swapMethods + kModeFileHidden + kModeXmsFirst);

  if (text.Empty()) {
    if (useSwap) return SwapExec(Comspec(), ShortString(), named);
    return StartProgram(Comspec(), ShortString());
  }

  int blank = static_cast<int>(text.View().find(' ')) + 1;  // 0 when none
  ShortString program = blank ? CopyText(text, 1, blank - 1) : text;
  ShortString arguments = blank ? CopyText(text, blank + 1, 255) : ShortString();

  bool interpreter = !Contains(program, '.') || FindText(ShortString(".BTM"), UpperText(text)) > 0;
  if (!interpreter) {
    if (Contains(program, '\\')) {
      if (useSwap) return SwapExec(program, arguments, named);
      return StartProgram(program, arguments);
    }
    ShortString found = SearchAlongPath(program);
    if (!found.Empty()) {
      if (useSwap) return SwapExec(found, arguments, viaPath);
      return StartProgram(found, arguments);
    }
  }
  // The interpreter looks in the current directory first; a program there
  // (unless PATH names it), or one an archive of this run brought, is not
  // started.
  if (InterpreterWouldReachRefused(program)) return kCannotStartBrought;
  ShortString tail = ShortString("/C ") + text;
  if (useSwap) return SwapExec(ShortString(), tail, viaPath);
  return StartProgram(Comspec(), tail);
}

}  // namespace

void RunCommand(const ShortString& line, bool swapAllowed, std::uint16_t swapMethods) {
  if (!HeapHasRoom(kMinHeapForRun)) {
    LastRunResult = 8;
    return;
  }
  LastRunResult = 0;
  bool redirection = Contains(line, '>') || Contains(line, '<');
  bool pipe = Contains(line, '|');
  bool useSwap = swapAllowed && !pipe;

  bool shrunk = !(redirection && swapAllowed);
  std::uint16_t fullSize = 0;
  if (shrunk) {
    std::uint16_t err = ShrinkProgramBlock(fullSize);
    if (err != 0) {
      LastRunResult = static_cast<std::int16_t>(err);
      return;
    }
  }

  int first = 1;
  while (first <= line.Length() && line[first] == ' ') ++first;
  ShortString text = CopyText(line, first, 255);

  LastRunResult = static_cast<std::int16_t>(Start(text, useSwap, swapMethods));

  if (shrunk) {
    std::uint16_t err = GrowProgramBlock(fullSize);
    if (err != 0) LastRunResult = static_cast<std::int16_t>(err);
  }
}
