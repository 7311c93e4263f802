#include "qx/launch/search.h"

#include <string>

#include "common/path_list.h"
#include "dos/files/files.h"
#include "dos/session/process.h"
#include "qx/launch/brought_programs.h"

namespace {

bool IsFile(const ShortString& name) {
  dos::u8 attr;
  return dos::GetAttributes(name.CStr().c_str(), attr) == dos::kOk &&
         (attr & (dos::kAttrDirectory | dos::kAttrVolume)) == 0 && !BroughtByRun(name);
}

}  // namespace

ShortString SearchAlongPath(const ShortString& name) {
  if (name.Empty()) return ShortString();
  // The PATH only: a program of the current directory is not taken unless
  // PATH names it (".").
  std::string path;
  if (!dos::GetEnv("PATH", path)) return ShortString();
  for (const std::string& dir : PathDirectories(path)) {
    ShortString candidate(dir);
    candidate = candidate + name;
    // Longer than DOS's 79 characters it would be cut to another name.
    if (candidate.Length() <= 79 && IsFile(candidate)) return candidate;
  }
  return ShortString();
}
