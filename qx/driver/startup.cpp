// Start-up values, captured once: the command tail, QX's own path and
// directory, and whether the command interpreter is 4DOS or NDOS.
#include <string>

#include "common/paths.h"
#include "common/strings.h"
#include "dos/pc/multiplex.h"
#include "dos/session/process.h"
#include "qx/driver/driver.h"
#include "qx/job.h"

namespace {

// One multiplex check: the interpreter answers with its own code and a
// non-zero major version, and COMSPEC does not name COMMAND.
bool ShellAnswers(dos::u16 ax, dos::u16 answer) {
  dos::u16 bx = 0;
  if (dos::pc::MultiplexShellCheck(ax, bx) != answer || (bx & 0xFF) == 0) return false;
  std::string comspec;
  dos::GetEnv("COMSPEC", comspec);
  return FindText("COMMAND", ShortString(comspec)) == 0;
}

}  // namespace

bool ShellIs4DosOrNDos() { return ShellAnswers(0xD44D, 0x44DD) || ShellAnswers(0xE44D, 0x44EE); }

void CaptureStartup() {
  startup.CommandTail = ReadCommandTail();
  startup.ProgramDir = OwnDir();
  startup.ProgramPath = OwnPath();
  startup.ShellIs4Dos = ShellIs4DosOrNDos();
}
