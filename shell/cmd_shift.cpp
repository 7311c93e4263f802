// SHIFT: %1 becomes %0, %2 becomes %1, ...
#include "shell/batch.h"
#include "shell/commands.h"

void CmdShift(const std::string&) {
  if (!InBatch()) return;
  BatchContext& ctx = CurrentBatch();
  if (ctx.first < ctx.params.size()) ++ctx.first;
}
