// A UC2 self-extractor is run itself, under a temporary .EXE name.
#include <string>

#include "common/paths.h"
#include "qx/dispatch/handlers/frame.h"
#include "qx/dispatch/handlers/messages.h"
#include "qx/dispatch/handlers/special_steps.h"
#include "qx/identify/identify.h"
#include "qx/job.h"
#include "qx/launch/launcher.h"

namespace {

// 0 = not a self-extractor, 1 = ran it, 2 = nothing run.
int RunUc2SelfExtractor() {
  if (!IsDosExe(job.ArchiveName)) return 0;
  if (options.ViewContents || options.TestArchive) {
    WriteMessage(kMsgUc2SfxCannotList);
    return 2;
  }
  if (job.UnpackDir.Empty()) job.UnpackDir = ".";
  const ShortString fullExe = JoinPath(DirOf(job.ArchiveName), BaseOf(job.ArchiveName)) + ".EXE";
  // Cut to 79 characters the new name would be another one.
  if (fullExe.Length() > 79) {
    WriteMessage(MsgPathTooLong(fullExe));
    return 2;
  }
  ShortString exeName(fullExe, 79);
  bool renamed = false;
  if (!(ExtOf(job.ArchiveName) == ".EXE")) {
    if (RenameFile(job.ArchiveName, exeName) != 0) return 2;
    renamed = true;
  }
  RunCommand(exeName + " -o " + job.UnpackDir, options.SwapAllowed, options.SwapMethods);
  if (renamed) RenameFile(exeName, job.ArchiveName);
  return 1;
}

}  // namespace

const SpecialSteps kUc2Steps{RunUc2SelfExtractor, nullptr, nullptr, nullptr, nullptr};
