// The handler frame as one routine over the table rows: program search,
// target directory, switch rules, line, run, return, delete.
#include "common/paths.h"
#include "qx/driver/config.h"
#include "qx/dispatch/find_tool.h"
#include "qx/dispatch/handlers/frame.h"
#include "qx/dispatch/handlers/rules.h"
#include "qx/dispatch/handlers/table.h"
#include "qx/job.h"
#include "qx/launch/launcher.h"

namespace {

// /D deletes only after a successful extraction: a listing, test or print
// leaves the archive in place.
void DeleteAfterSuccess(const HandlerRow& row) {
  if (!options.DeleteArchive || (row.flags & kNoDelete) || LastRunResult != 0) return;
  if (options.ViewContents || options.TestArchive || options.PrintFiles) return;
  DeleteFile(job.ArchiveName);
}

const HandlerRow& RowForTool(const HandlerRow* const* rows, int count) {
  for (int i = 0; i < count; ++i)
    if (ToolKindMatches(rows[i]->kind)) return *rows[i];
  return *rows[count - 1];
}

}  // namespace

void RunHandler(std::uint8_t code) {
  int count = 0;
  const HandlerRow* const* rows = RowsForCode(code, count);
  if (count == 0) return;

  const SpecialSteps* first = rows[0]->special;
  if (first && first->takeOver) {
    int taken = first->takeOver();
    if (taken == 1) DeleteAfterSuccess(*rows[0]);
    if (taken != 0) return;
  }

  int family = rows[0]->family;
  job.ToolPath = FindTool(ToolName(family, 1), ToolName(family, 2), ToolName(family, 3));
  if (job.ToolPath.Empty()) ToolNotFound();

  const HandlerRow& row = RowForTool(rows, count);
  const SpecialSteps* special = row.special;
  if (special && special->beforeEnter && !special->beforeEnter()) return;

  bool enter = !job.UnpackDir.Empty() &&
               (row.dir == DirMode::Standard || (row.dir == DirMode::StandardNotPrint && !options.PrintFiles));
  if (enter) EnterUnpackDir();

  ApplyRules(row.rules);
  if (special && special->afterRules) special->afterRules();

  const char* parts = row.line;
  const char* redirect = "";
  bool shell = (row.flags & kAlwaysShell) != 0;
  if (options.PrintFiles && row.print) {
    parts = row.print;
    redirect = row.printRedirect;
    shell = true;
  } else if (options.Quiet && row.quiet) {
    parts = row.quiet;
    redirect = row.quietRedirect;
    shell = true;
  }
  ShortString line = ComposeLine(shell ? ShellForm(job.ToolPath) : job.ToolPath, parts, redirect);

  if (special && special->beforeRun) special->beforeRun();
  RunCommand(line, options.SwapAllowed, options.SwapMethods);
  if (special && special->afterRun) special->afterRun();

  if (enter) LeaveUnpackDir();
  DeleteAfterSuccess(row);
}
