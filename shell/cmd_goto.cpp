// GOTO label: the batch file continues after ":label".
#include "shell/batch.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

void CmdGoto(const std::string& args) {
  if (!InBatch()) return;
  std::string rest;
  std::string label = FirstWord(args, rest);
  if (!label.empty() && label[0] == ':') label = label.substr(1);
  if (label.empty() || !JumpToLabel(label)) {
    Err(msg::kLabelNotFound);
    EndCurrentBatch();
  }
}
