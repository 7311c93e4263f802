// EXIT [n]: ends the interpreter (and every batch file it runs) with exit
// code n, or with the exit code of the last program.
#include "shell/batch.h"
#include "shell/commands.h"
#include "shell/shell_state.h"

void CmdExit(const std::string& args) {
  std::string rest;
  std::string word = FirstWord(args, rest);
  if (!word.empty()) {
    int code = 0;
    bool digits = true;
    for (char c : word) {
      if (c < '0' || c > '9') digits = false;
      else code = (code * 10 + (c - '0')) & 0xFFFF;
    }
    if (digits) shell.errorLevel = code & 0xFF;
  }
  EndAllBatches();
  shell.exitRequested = true;
}
