// The folder /A unpacks an archive into: named after the archive, with its
// long name where the drive keeps long names ("Holiday Photos 2024\" for
// HOL~L0SO.ZIP), and never the folder of another archive of the same run:
// LOCKED.ARJ takes "locked\", LOCKED.VEX then "locked.vex\", and a third
// claimant "locked (2)\" (without long names "LOCKED.002\").
#include <string>
#include <vector>

#include "common/long_names.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/names/longnames.h"
#include "qx/driver/driver.h"
#include "qx/job.h"

namespace {

// The folders /A gave archives of this run, upper case.
std::vector<std::string>& FoldersOfRun() {
  static std::vector<std::string> folders;
  return folders;
}

bool TakenInRun(const ShortString& folder) {
  const std::string upper = UpperText(folder).Str();
  for (const std::string& f : FoldersOfRun())
    if (f == upper) return true;
  return false;
}

}  // namespace

ShortString ArchiveFolder(const ShortString& target, const ShortString& archiveName) {
  bool longNames = DriveKeepsLongNames(target.Empty() ? archiveName : target);
  // A long name that DOS does not allow for a new entry (the host's
  // "lt<gt>.zip"): the folder is named after the 8.3 name, as without long
  // names.
  if (longNames) {
    std::string planned;
    const ShortString wanted = LongBaseOf(LongNameOf(archiveName));
    longNames = dos::PlanLongName(target.CStr().c_str(), wanted.CStr().c_str(), planned) == dos::kOk;
  }
  const ShortString longName = longNames ? LongNameOf(archiveName) : ShortString(NameOf(archiveName), 255);
  const ShortString base = longNames ? LongBaseOf(longName) : ShortString(BaseOf(archiveName), 255);
  ShortString folder(255);
  bool planned = false;  // a long name whose alias stands in the folder's path
  for (int n = 0; n <= 999; ++n) {
    ShortString name(255);
    if (n == 0) name = base;
    else if (n == 1) name = longName;
    else name = base + (longNames ? " (" + std::to_string(n) + ")" : "." + std::to_string(1000 + n).substr(1));
    // A name that fits 8.3 is made as before (in lower case when it is in
    // capitals); a long one keeps its spelling.
    planned = longNames && IsLongName(name);
    const ShortString dosName = planned ? DosNameForNew(target, name) : UpperText(name);
    folder = target.Empty() ? dosName : JoinPath(target, dosName);
    if (!TakenInRun(folder)) break;
  }
  FoldersOfRun().push_back(UpperText(folder).Str());
  // A long name is only planned in this process: an unpacker that makes the
  // folder itself from the DOS name on its line would give it the alias.
  // For an extraction the folder is therefore made here, with its long name.
  const bool extracts = !options.ViewContents && !options.TestArchive && !options.PrintFiles && !options.IdentifyOnly;
  if (planned && extracts) MakePath(folder);
  AppendChar(folder, '\\');
  return folder;
}
