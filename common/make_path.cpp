// Creating every missing level of a directory path, leaving the current
// drive and directories as they were.
#include "common/current_dir.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/files.h"

namespace {

struct SavedDirs {
  ShortString startDir;       // current directory of the current drive
  ShortString namedDriveDir;  // current directory of the drive in the path
  bool hasNamedDrive = false;

  void Restore() const {
    if (hasNamedDrive) ChDir(namedDriveDir);
    ChDir(startDir);
  }
};

}  // namespace

std::uint16_t MakePath(const ShortString& path) {
  if (path.Empty()) return dos::kPathNotFound;
  // Room for the "\" appended below, whatever the capacity of path.
  ShortString rest(StripTrailingBackslash(UpperText(path)), ShortString::kMax);

  SavedDirs saved;
  saved.startDir = GetDir();
  if (FindText(":", rest) > 0) {
    saved.hasNamedDrive = true;
    const std::uint8_t letter = rest[1];
    saved.namedDriveDir = GetDir(static_cast<std::uint8_t>(letter - 64));
  }

  if (FindText("\\", rest) == 0) {
    // The test of "X:NAME" goes through drive X's current directory; it is
    // put back, so that no directory is changed in this case.
    const bool exists = DirExists(rest);
    saved.Restore();
    if (exists) return dos::kOk;
    return dos::MakeDir(rest.CStr().c_str());
  }

  AppendChar(rest, '\\');
  if (rest[2] == ':' && rest[3] == '\\') {
    const ShortString root(CopyText(rest, 1, 3));
    const std::uint16_t err = ChDir(root);
    if (err != dos::kOk) return err;
    DeleteText(rest, 1, 3);
  } else if (rest[2] == ':') {
    const std::uint16_t err = ChDir(CopyText(rest, 1, 2));
    if (err != dos::kOk) {
      saved.Restore();
      return err;
    }
    DeleteText(rest, 1, 2);
  }
  if (path[1] == '\\') {
    ChDir(ShortString("\\"));
    DeleteText(rest, 1, 1);
  }

  int slash;
  while ((slash = FindText("\\", rest)) > 0) {
    const ShortString name = CopyText(rest, 1, slash - 1);
    DeleteText(rest, 1, slash);
    // A doubled backslash (or the root's own) names no further level.
    if (name.Empty() || ChDir(name) == dos::kOk) continue;
    const std::uint16_t err = dos::MakeDir(name.CStr().c_str());
    if (err != dos::kOk) {
      saved.Restore();
      return err;
    }
    ChDir(name);
  }
  saved.Restore();
  return dos::kOk;
}
