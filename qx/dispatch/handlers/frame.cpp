// Target directory handling, the return to ReturnDir and the bad-archive move.
#include "qx/dispatch/handlers/frame.h"

#include <string>
#include <vector>

#include "common/current_dir.h"
#include "common/long_names.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/console.h"
#include "dos/files/terminate.h"
#include "dos/names/drives.h"
#include "dos/text/printable.h"
#include "qx/dispatch/handlers/messages.h"
#include "qx/dispatch/volume_sets.h"
#include "qx/job.h"

// Uncut: the directory QX returns to must be the one it left, also when a
// host tree is deeper than DOS's 67 characters.
ShortString ReturnDir(255);

void WriteMessage(std::string_view text) { dos::ConsoleWrite(dos::PrintableMessage(text)); }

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

namespace {

void MoveOneToBadArchiveDir(const ShortString& archive) {
  const ShortString& dir = job.BadArchiveDir;
  // The archive keeps its long name where the bad-archive directory's drive
  // keeps long names.
  ShortString name(DriveKeepsLongNames(dir) ? LongNameOf(archive) : NameOf(archive), 255);
  if (AbsoluteName(JoinPath(dir, NameOf(archive))) == AbsoluteName(archive)) return;
  if (!DirExists(dir) && MakePath(dir) != 0) {
    WriteMessage(MsgCannotCreateDir(dir));
    return;
  }
  // The destination in full: cut to 79 characters it would name another file.
  ShortString destination = JoinPath(dir, DosNameForNew(dir, name));
  if (destination.Length() > 79) {
    WriteMessage(MsgCannotCreateDir(dir));
    return;
  }
  // An earlier bad archive of the same name is kept: the newcomer gets a
  // free name beside it.
  ShortString storedAs(255);
  if (NameTaken(destination)) {
    storedAs = FreeNameIn(dir, name);
    destination = JoinPath(dir, DosNameForNew(dir, storedAs));
    if (storedAs.Empty() || destination.Length() > 79) {
      WriteMessage(MsgNoFreeBadName(ShownForm(name), dir));
      return;
    }
  }
  WriteMessage(MsgMovingArchive(ShownNameOf(archive), dir));
  if (!storedAs.Empty()) WriteMessage(MsgStoredAs(ShownForm(storedAs)));
  MoveFile(archive, destination);
}

}  // namespace

void MoveToBadArchiveDir() {
  if (!options.MoveBadArchive && !options.MailMode) return;
  if (job.BadArchiveDir.Empty()) return;
  // A volume set is one archive: its continuation volumes go with it.
  const std::vector<ShortString> volumes = ContinuationVolumesOf(job.ArchiveName, job.TypeCode);
  MoveOneToBadArchiveDir(job.ArchiveName);
  for (const ShortString& v : volumes) MoveOneToBadArchiveDir(v);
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
