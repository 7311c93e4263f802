// dosshell: the command interpreter COMSPEC names. "/C line" runs one line;
// without /C, lines are read from standard input until its end.
#include <string>

#include "dos/exec/startup.h"
#include "dos/files/files.h"
#include "dos/files/terminate.h"
#include "dos/pc/breaks.h"
#include "dos/session/process.h"
#include "shell/environment.h"
#include "shell/execute.h"
#include "shell/shell_state.h"
#include "shell/startup_switches.h"

namespace {

// One line from standard input; false at its end.
bool ReadInputLine(std::string& line) {
  line.clear();
  char c;
  dos::u16 got = 0;
  bool any = false;
  while (dos::ReadFile(0, &c, 1, got) == dos::kOk && got == 1) {
    any = true;
    if (c == '\n') return true;
    if (c == 0x1A) return !line.empty();
    if (c != '\r') line += c;
  }
  return any;
}

// A program of the line was ended by Ctrl-Break: the interpreter ends the
// same way, so that whoever started it sees termination type 1 as well.
[[noreturn]] void EndByBreak() {
  dos::pc::RaiseBreak(0x23);
  dos::pc::CheckBreak();
  dos::Terminate(static_cast<dos::u8>(shell.errorLevel & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
  dos::Startup(argc, argv, dos::HostArguments::kDosNames);
  LoadEnvironment();
  ShellSwitches sw = ParseShellTail(dos::CommandTail());
  if (sw.envSize) shell.envLimit = std::max(sw.envSize, EnvironmentSize());
  UseMasterEnvironment(sw.envSize);
  if (sw.haveCommand) {
    ExecuteLine(sw.command);
    if (shell.breakSeen) EndByBreak();
  } else {
    std::string line;
    while (!shell.exitRequested && ReadInputLine(line)) {
      ExecuteLine(line);
      shell.breakSeen = false;  // typed lines go on after a break
    }
  }
  dos::Terminate(static_cast<dos::u8>(shell.errorLevel & 0xFF));
}
