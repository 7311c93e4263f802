// FindTool: the program search of the handler frame.
#include "qx/dispatch/find_tool.h"

#include <string>

#include "common/path_list.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/terminate.h"
#include "dos/names/drives.h"
#include "dos/session/process.h"
#include "qx/dispatch/handlers/frame.h"
#include "qx/dispatch/handlers/messages.h"
#include "qx/launch/brought_programs.h"

namespace {

// An existing file that no archive of this run brought.
bool Usable(const ShortString& name) { return FileExists(name) && !BroughtByRun(name); }

bool HasDirectory(const ShortString& name) { return FindText("\\", name) > 0 || FindText(":", name) > 0; }

// The absolute name, or empty when it does not fit DOS's 79 characters
// (cut, it would name another program).
ShortString AbsoluteIfFits(const ShortString& name) {
  std::string full;
  if (dos::TrueName(name.CStr().c_str(), full) == 0 && full.size() > 79) return ShortString(79);
  return AbsoluteName(name);
}

// Every directory listed in PATH, in order; the current directory only
// where PATH names it ("."). Empty when not found.
ShortString SearchPath(const ShortString& fileName) {
  if (fileName.Empty()) return ShortString(79);
  std::string path;
  if (!dos::GetEnv("PATH", path)) return ShortString(79);
  for (const std::string& dir : PathDirectories(path)) {
    // "." stands for the current directory, whose program stays relative.
    if (dir == ".\\") {
      if (Usable(fileName)) return ShortString(fileName, 79);
      continue;
    }
    const ShortString candidate = ShortString(dir) + fileName;
    if (!Usable(candidate)) continue;
    const ShortString found = AbsoluteIfFits(candidate);
    if (!found.Empty()) return found;
  }
  return ShortString(79);
}

}  // namespace

ShortString FindTool(const ShortString& name1, const ShortString& name2, const ShortString& name3) {
  const ShortString* names[3] = {&name1, &name2, &name3};
  for (const ShortString* n : names)
    if (!n->Empty() && HasDirectory(*n) && Usable(*n)) return ShortString(*n, 79);
  for (const ShortString* n : names) {
    if (n->Empty()) continue;
    ShortString found = SearchPath(NameOf(*n));
    if (!found.Empty()) return found;
  }
  return ShortString(79);
}

void ToolNotFound() {
  WriteMessage(kMsgToolNotFound);
  dos::Terminate(253);
}
