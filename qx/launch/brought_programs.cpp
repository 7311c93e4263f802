#include "qx/launch/brought_programs.h"

#include <string>
#include <vector>

#include "common/path_list.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/entry_age.h"
#include "dos/names/drives.h"
#include "dos/session/process.h"

namespace {

std::vector<std::string> g_targets;  // full DOS names, upper case, no trailing "\"
bool g_running = false;
bool g_stamped = false;
dos::HostStamp g_start;

std::string FullName(const ShortString& name) {
  std::string full;
  if (name.Empty() || dos::TrueName(name.CStr().c_str(), full) != dos::kOk) return std::string();
  while (full.size() > 3 && full.back() == '\\') full.pop_back();
  return UpperText(ShortString(full)).Str();
}

bool IsInOrBelow(const std::string& file, const std::string& dir) {
  if (file.size() <= dir.size() || file.compare(0, dir.size(), dir) != 0) return false;
  return dir.back() == '\\' || file[dir.size()] == '\\';
}

}  // namespace

void BeginRun() {
  g_running = true;
  g_stamped = false;
  g_targets.clear();
}

void AddRunTarget(const ShortString& dir) {
  if (!g_running) return;
  // The moment is taken before the first unpacker writes anything (it may
  // wait a tick of the host's file clock; a run that only identifies
  // never does).
  if (!g_stamped) {
    g_start = dos::HostNow();
    g_stamped = true;
  }
  const std::string full = FullName(dir.Empty() ? ShortString(".") : dir);
  if (full.empty()) return;
  for (const std::string& t : g_targets)
    if (t == full) return;
  g_targets.push_back(full);
}

bool BroughtByRun(const ShortString& file) {
  if (g_targets.empty()) return false;
  const std::string full = FullName(file);
  if (full.empty()) return false;
  for (const std::string& t : g_targets)
    if (IsInOrBelow(full, t)) return dos::ChangedSince(file.CStr().c_str(), g_start);
  return false;
}

bool InterpreterWouldReachRefused(const ShortString& programWord) {
  if (programWord.Empty()) return false;
  const bool hasDir = FindText("\\", programWord) > 0 || FindText(":", programWord) > 0;
  const bool hasExt = FindText(".", NameOf(programWord)) > 0;
  // The interpreter's search: as named (for a plain name, the current
  // directory, then each PATH directory), trying .COM, .EXE, .BAT and .BTM
  // when no extension is given. The first file it would find decides.
  std::vector<ShortString> dirs{ShortString()};
  std::string path;
  bool pathNamesCurrent = false;
  if (!hasDir && dos::GetEnv("PATH", path)) {
    for (const std::string& d : PathDirectories(path)) {
      dirs.push_back(ShortString(d));
      pathNamesCurrent = pathNamesCurrent || d == ".\\";
    }
  }
  static const char* const kExts[] = {".COM", ".EXE", ".BAT", ".BTM"};
  for (const ShortString& dir : dirs) {
    for (int i = 0; i < (hasExt ? 1 : 4); ++i) {
      const ShortString candidate = dir + programWord + (hasExt ? "" : kExts[i]);
      if (!FileExists(candidate)) continue;
      // A plain name the interpreter finds in the current directory: QX
      // takes no program from there unless PATH names it.
      if (!hasDir && dir.Empty() && !pathNamesCurrent) return true;
      return BroughtByRun(candidate);
    }
  }
  return false;
}
