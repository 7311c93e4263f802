#include "common/long_names.h"

#include <string>

#include "common/paths.h"
#include "common/strings.h"
#include "dos/names/drives.h"
#include "dos/names/longnames.h"
#include "dos/names/names.h"

namespace {

// The text after the last "\" or ":".
ShortString LastComponent(const ShortString& path) {
  const int end = std::max(LastCharPos('\\', path), LastCharPos(':', path));
  return ShortString(CopyText(path, end + 1, ShortString::kMax), 255);
}

}  // namespace

ShortString LongNameOf(const ShortString& path) {
  // Only an alias (which holds a "~") stands for a long name.
  if (FindText("~", LastComponent(path)) == 0) return LastComponent(path);
  std::string full;
  if (dos::GetLongPathName(path.CStr().c_str(), full) != dos::kOk) return LastComponent(path);
  return LastComponent(ShortString(full, 255));
}

bool IsLongName(const ShortString& name) { return !dos::IsValidShortName(UpperText(name).View()); }

ShortString ShownForm(const ShortString& longName) { return IsLongName(longName) ? longName : UpperText(longName); }

ShortString ShownNameOf(const ShortString& path) { return ShownForm(LongNameOf(path)); }

ShortString LongBaseOf(const ShortString& longName) {
  const int dot = LastCharPos('.', longName);
  if (dot <= 1) return ShortString(longName, 255);
  return ShortString(CopyText(longName, 1, dot - 1), 255);
}

bool DriveKeepsLongNames(const ShortString& path) {
  const std::uint8_t letter = UpCase437(path[1]);
  const bool named = path.Length() >= 2 && path[2] == ':' && letter >= 'A' && letter <= 'Z';
  return dos::DriveHasLongNames(named ? static_cast<dos::u8>(letter - 'A') : dos::GetCurrentDrive());
}

ShortString DosNameForNew(const ShortString& dir, const ShortString& longName) {
  std::string dosName;
  if (dos::PlanLongName(dir.CStr().c_str(), longName.CStr().c_str(), dosName) != dos::kOk)
    return ShortString(longName, 255);
  return ShortString(dosName, 255);
}

void PlanPathAsTyped(const ShortString& typedPath) {
  if (!DriveKeepsLongNames(typedPath)) return;
  ShortString dir(255);
  int start = 1;
  if (typedPath.Length() >= 2 && typedPath[2] == ':') {
    dir = CopyText(typedPath, 1, 2);
    start = 3;
  }
  for (int p = start; p <= typedPath.Length() + 1; ++p) {
    if (p <= typedPath.Length() && typedPath[p] != '\\') continue;
    const ShortString part(CopyText(typedPath, start, p - start), 255);
    if (!part.Empty() && !(part == ".") && !(part == "..")) {
      std::string dosName;
      dos::PlanLongName(dir.CStr().c_str(), part.CStr().c_str(), dosName);
    }
    dir = ShortString(dir + CopyText(typedPath, start, p - start + 1), 255);
    start = p + 1;
  }
}
