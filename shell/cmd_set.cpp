// SET lists the environment; SET NAME=value sets, SET NAME= removes.
#include "shell/commands.h"
#include "shell/environment.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

void CmdSet(const std::string& args) {
  std::size_t b = 0;
  while (b < args.size() && (args[b] == ' ' || args[b] == '\t')) ++b;
  std::string text = args.substr(b);
  if (TrimBlanks(text).empty()) {
    for (const std::string& e : shell.env) Out(e + msg::kNewLine);
    return;
  }
  std::size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) {
    Err(msg::kSyntaxError);
    return;
  }
  if (!SetVar(text.substr(0, eq), text.substr(eq + 1))) Err(msg::kOutOfEnvSpace);
}
