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

// Uncut: the directory QX returns to must be the one it left, also when a
// host tree is deeper than DOS's 67 characters.
ShortString ReturnDir(255);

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
  // The unpacker, started inside the target, needs the archive's absolute
  // name; cut to 79 characters it would name another file.
  std::string full;
  if (dos::TrueName(job.ArchiveName.CStr().c_str(), full) == 0 && full.size() > 79) {
    WriteMessage(MsgPathTooLong(ShortString(full)));
    dos::Terminate(254);
  }
  job.ArchiveName = AbsoluteName(job.ArchiveName);
  ReturnDir = CurrentDirWithDrive();
  if (!DirExists(target) && MakePath(target) != 0) {
    WriteMessage(MsgCannotCreateDir(target));
    dos::Terminate(254);
  }
  ChangeToDir(target);
}

void LeaveUnpackDir() { ChangeToDir(ReturnDir); }

namespace {

bool NameTaken(const ShortString& path) { return FileExists(path) || DirExists(path); }

}  // namespace

void MoveToBadArchiveDir() {
  if (!options.MoveBadArchive && !options.MailMode) return;
  if (job.BadArchiveDir.Empty()) return;
  ShortString name = NameOf(job.ArchiveName);
  // The destination in full: cut to 79 characters it would name another file.
  ShortString destination = JoinPath(job.BadArchiveDir, name);
  if (AbsoluteName(destination) == AbsoluteName(job.ArchiveName)) return;
  if (destination.Length() > 79 || (!DirExists(job.BadArchiveDir) && MakePath(job.BadArchiveDir) != 0)) {
    WriteMessage(MsgCannotCreateDir(job.BadArchiveDir));
    return;
  }
  // An earlier bad archive of the same name is kept: the newcomer gets a
  // free name beside it.
  ShortString storedAs;
  if (NameTaken(destination)) {
    storedAs = FreeNameIn(job.BadArchiveDir, name);
    destination = JoinPath(job.BadArchiveDir, storedAs);
    if (storedAs.Empty() || destination.Length() > 79) {
      WriteMessage(MsgNoFreeBadName(name, job.BadArchiveDir));
      return;
    }
  }
  WriteMessage(MsgMovingArchive(name, job.BadArchiveDir));
  if (!storedAs.Empty()) WriteMessage(MsgStoredAs(storedAs));
  MoveFile(job.ArchiveName, destination);
}

bool RunRefused = false;

bool UserTextHasShellChars() {
  auto has = [](const ShortString& s) { return s.View().find_first_of("|<>") != std::string_view::npos; };
  return (options.PasswordGiven && has(job.Password)) || has(job.FileSpecs) || has(job.ArchiveName) ||
         has(job.UnpackDir);
}

ShortString ShellForm(const ShortString& toolPath) {
  // The directory part uncut (DirOf keeps 67 characters): a tool path of 79
  // may have a longer one, and the cut text would name another program.
  const int dirEnd = LastCharPos('\\', toolPath);
  if (dirEnd - 1 > 67) return ShortString(CopyText(toolPath, 1, dirEnd) + BaseOf(toolPath), 79);
  return ShortString(JoinPath(DirOf(toolPath), BaseOf(toolPath)), 79);
}
