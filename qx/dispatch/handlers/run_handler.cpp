// The handler frame as one routine over the table rows: program search,
// target directory, switch rules, line, run, return, delete.
#include <cstring>
#include <vector>

#include "common/long_names.h"
#include "common/paths.h"
#include "qx/dispatch/find_tool.h"
#include "qx/dispatch/handlers/frame.h"
#include "qx/dispatch/handlers/messages.h"
#include "qx/dispatch/handlers/rules.h"
#include "qx/dispatch/handlers/table.h"
#include "qx/dispatch/tool_names.h"
#include "qx/dispatch/volume_sets.h"
#include "qx/job.h"
#include "qx/launch/interpreted.h"
#include "qx/launch/launcher.h"

namespace {

// /D deletes only after a successful extraction: a listing, test or print
// leaves the archive in place. extracted tells whether the line that ran was
// the extraction line (many blocks ignore /V, /T or /P and extract anyway),
// so /D follows the run that happened.
void DeleteAfterSuccess(const HandlerRow& row, bool extracted) {
  if (!options.DeleteArchive || (row.flags & kNoDelete) || LastRunResult != 0) return;
  if (!extracted) return;
  // A volume set is one archive: its continuation volumes go with it.
  const std::vector<ShortString> volumes = ContinuationVolumesOf(job.ArchiveName, job.TypeCode);
  DeleteFile(job.ArchiveName);
  for (const ShortString& v : volumes) DeleteFile(v);
}

// The fields the switch rules may change.
struct RuleFields {
  ShortString action, opts, password, specs, dir, tool;
  static RuleFields Now() {
    return RuleFields{job.ToolAction, job.ToolOptions, job.ToolPassword, job.FileSpecs, job.UnpackDir, job.ToolPath};
  }
  void Restore() const {
    job.ToolAction = action;
    job.ToolOptions = opts;
    job.ToolPassword = password;
    job.FileSpecs = specs;
    job.UnpackDir = dir;
    job.ToolPath = tool;
  }
};

// The row's line for the fields and switches as they stand.
ShortString ComposeRowLine(const HandlerRow& row) {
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
  return ComposeLine(shell ? ShellForm(job.ToolPath) : job.ToolPath, parts, redirect);
}

// The line the row's rules give without /V, /T and /P: the extraction line.
// When the real switches give the same line, the run is an extraction (many
// blocks ignore those switches, or their quiet line does).
ShortString ExtractionLine(const HandlerRow& row) {
  const RuleFields before = RuleFields::Now();
  const bool view = options.ViewContents, test = options.TestArchive, print = options.PrintFiles;
  options.ViewContents = options.TestArchive = options.PrintFiles = false;
  ApplyRules(row.rules);
  const ShortString line = ComposeRowLine(row);
  options.ViewContents = view;
  options.TestArchive = test;
  options.PrintFiles = print;
  before.Restore();
  return line;
}

const HandlerRow& RowForTool(const HandlerRow* const* rows, int count) {
  for (int i = 0; i < count; ++i)
    if (ToolKindMatches(rows[i]->kind)) return *rows[i];
  return *rows[count - 1];
}

// A row whose rules put the password (/G) on its line.
bool TakesPassword(const HandlerRow& row) { return std::strstr(row.rules, "{PW}") != nullptr; }

// With /G, a program whose line cannot carry the password would unpack
// nothing of an encrypted archive: the first of the family's programs whose
// line does carry it is taken instead, for this archive, when it is found.
void PreferPasswordProgram(const HandlerRow* const* rows, int count, int family) {
  if (!options.PasswordGiven || TakesPassword(RowForTool(rows, count))) return;
  const ShortString found = job.ToolPath;
  for (int slot = 1; slot <= 3; ++slot) {
    if (ToolName(family, slot).Empty()) continue;
    job.ToolPath = FindTool(ToolName(family, slot), ShortString(), ShortString());
    if (!job.ToolPath.Empty() && TakesPassword(RowForTool(rows, count))) return;
  }
  job.ToolPath = found;
}

}  // namespace

void RunHandler(std::uint8_t code) {
  int count = 0;
  const HandlerRow* const* rows = RowsForCode(code, count);
  if (count == 0) return;

  const SpecialSteps* first = rows[0]->special;
  if (first && first->takeOver) {
    int taken = first->takeOver();
    if (taken == 1) DeleteAfterSuccess(*rows[0], !options.ViewContents && !options.TestArchive && !options.PrintFiles);
    if (taken != 0) return;
  }

  int family = rows[0]->family;
  job.ToolPath = FindTool(ToolName(family, 1), ToolName(family, 2), ToolName(family, 3));
  if (job.ToolPath.Empty()) ToolNotFound();
  PreferPasswordProgram(rows, count, family);

  const HandlerRow& row = RowForTool(rows, count);
  const SpecialSteps* special = row.special;
  if (special && special->beforeEnter && !special->beforeEnter()) return;

  bool enter = !job.UnpackDir.Empty() &&
               (row.dir == DirMode::Standard || (row.dir == DirMode::StandardNotPrint && !options.PrintFiles));
  if (enter) EnterUnpackDir();

  const ShortString extractionLine = ExtractionLine(row);
  ApplyRules(row.rules);
  // Compared before the special step, which may change the directory.
  const bool extracting = ComposeRowLine(row) == extractionLine;
  if (special && special->afterRules) special->afterRules();
  const ShortString line = ComposeRowLine(row);

  // A password or name is text, never a pipe or a redirection: a line that
  // the interpreter or the swapper would read is not run with such text.
  if (LineIsInterpreted(line, options.SwapAllowed) && UserTextHasShellChars()) {
    WriteMessage(MsgShellCharsRefused(ShownNameOf(job.ArchiveName)));
    RunRefused = true;
    if (enter) LeaveUnpackDir();
    return;
  }

  if (special && special->beforeRun) special->beforeRun();
  RunCommand(line, options.SwapAllowed, options.SwapMethods);
  if (special && special->afterRun) special->afterRun();

  if (enter) LeaveUnpackDir();
  DeleteAfterSuccess(row, extracting);
}
