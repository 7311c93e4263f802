// CALL batch [args]: runs a batch file and comes back; other commands run
// as they would without CALL.
#include "shell/batch.h"
#include "shell/commands.h"
#include "shell/execute.h"
#include "shell/search.h"

void CmdCall(const std::string& args) {
  std::string rest;
  std::string word = FirstWord(args, rest);
  if (word.empty()) return;
  std::string path;
  if (FindCommand(word, path) == CommandKind::kBatch) {
    StartBatch(path, word, rest, true);
    return;
  }
  RunCommandText(args);
}
