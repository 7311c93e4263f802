// FindTool: the program search of the handler frame.
#include "qx/dispatch/find_tool.h"

#include <string>

#include "common/paths.h"
#include "dos/process.h"
#include "qx/dispatch/handlers/frame.h"
#include "qx/dispatch/handlers/messages.h"
#include "qx/launch/brought_programs.h"

namespace {

// An existing file that no archive of this run brought.
bool Usable(const ShortString& name) { return FileExists(name) && !BroughtByRun(name); }

// DOS search rule for one file name: the current directory, then every
// directory listed in PATH, in order. Empty when not found.
ShortString SearchPath(const ShortString& fileName) {
  if (fileName.Empty()) return ShortString(79);
  if (Usable(fileName)) return AbsoluteName(fileName);
  std::string path;
  if (!dos::GetEnv("PATH", path)) return ShortString(79);
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    if (!dir.empty()) {
      ShortString candidate = JoinPath(ShortString(dir), fileName);
      if (Usable(candidate)) return AbsoluteName(candidate);
    }
    start = end + 1;
  }
  return ShortString(79);
}

}  // namespace

ShortString FindTool(const ShortString& name1, const ShortString& name2, const ShortString& name3) {
  const ShortString* names[3] = {&name1, &name2, &name3};
  for (const ShortString* n : names)
    if (!n->Empty() && Usable(*n)) return ShortString(*n, 79);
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
