// Target directory handling, the return to ReturnDir and the bad-archive move.
#include "qx/dispatch/handlers/frame.h"

#include <string>

#include "common/current_dir.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/console.h"
#include "dos/drives.h"
#include "dos/process.h"
#include "qx/dispatch/handlers/messages.h"
#include "qx/job.h"

ShortString ReturnDir(67);

void WriteMessage(std::string_view text) { dos::ConsoleWrite(text); }

ShortString AbsoluteName(const ShortString& path) {
  std::string full;
  if (path.Empty() || dos::TrueName(path.CStr().c_str(), full) != 0) return ShortString(path, 79);
  return ShortString(full, 79);
}

ShortString CurrentDirWithDrive() { return GetDir(0); }

bool ChangeToDir(const ShortString& dir) { return dir.Empty() || ChDir(dir) == 0; }

void EnterUnpackDir() {
  ShortString target(StripTrailingBackslash(job.UnpackDir), 67);
  job.ArchiveName = AbsoluteName(job.ArchiveName);
  ReturnDir = CurrentDirWithDrive();
  if (!DirExists(target) && MakePath(target) != 0) {
    WriteMessage(MsgCannotCreateDir(target));
    dos::Terminate(254);
  }
  ChangeToDir(target);
}

void LeaveUnpackDir() { ChangeToDir(ReturnDir); }

void MoveToBadArchiveDir() {
  if (!options.MoveBadArchive && !options.MailMode) return;
  if (job.BadArchiveDir.Empty()) return;
  ShortString name = NameOf(job.ArchiveName);
  ShortString destination(JoinPath(job.BadArchiveDir, name), 79);
  if (AbsoluteName(destination) == AbsoluteName(job.ArchiveName)) return;
  if (!DirExists(job.BadArchiveDir) && MakePath(job.BadArchiveDir) != 0) {
    WriteMessage(MsgCannotCreateDir(job.BadArchiveDir));
    return;
  }
  WriteMessage(MsgMovingArchive(name, job.BadArchiveDir));
  MoveFile(job.ArchiveName, destination);
}

ShortString ShellForm(const ShortString& toolPath) {
  return ShortString(JoinPath(DirOf(toolPath), BaseOf(toolPath)), 79);
}
