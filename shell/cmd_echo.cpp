// ECHO [ON|OFF|text], "ECHO." for an empty line.
#include "shell/commands.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

void CmdEcho(const std::string& args) {
  std::string word = UpperCase(TrimBlanks(args));
  if (!args.empty() && args[0] == '.') {
    Out(args.substr(1) + msg::kNewLine);
  } else if (word.empty()) {
    Out(shell.echo ? msg::kEchoOn : msg::kEchoOff);
  } else if (word == "ON") {
    shell.echo = true;
  } else if (word == "OFF") {
    shell.echo = false;
  } else {
    // One separator after ECHO belongs to the command, the rest is text.
    Out(args.substr(1) + msg::kNewLine);
  }
}
