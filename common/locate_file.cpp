// Finding a program or script QX runs: as named when the name has a
// directory, beside this program, then along PATH. Never the current
// directory by itself (an archive unpacked there may have brought a file of
// that name); a "." on PATH brings it back.
#include <string>

#include "common/path_list.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/session/process.h"

namespace {

using Refuse = bool (*)(const ShortString&);

// A candidate longer than DOS's 79 characters is passed over: cut, it
// would name another file.
bool Found(const ShortString& name, Refuse refuse) {
  return name.Length() <= 79 && FileExists(name) && !(refuse && refuse(name));
}

bool HasDirectory(const ShortString& name) { return FindText("\\", name) > 0 || FindText(":", name) > 0; }

}  // namespace

ShortString LocateFile(const ShortString& name, Refuse refuse) {
  if (name.Empty()) return ShortString(79);
  if (HasDirectory(name) && Found(name, refuse)) return ShortString(name, 79);
  const ShortString bare = NameOf(name);
  const ShortString ownDir = OwnDir();
  if (!ownDir.Empty()) {
    const ShortString besideProgram = JoinPath(ownDir, bare);
    if (Found(besideProgram, refuse)) return ShortString(besideProgram, 79);
  }
  std::string list;
  if (!dos::GetEnv("PATH", list)) return ShortString(79);
  for (const std::string& dir : PathDirectories(list)) {
    const ShortString candidate = ShortString(dir) + bare;
    if (Found(candidate, refuse)) return ShortString(candidate, 79);
  }
  return ShortString(79);
}
