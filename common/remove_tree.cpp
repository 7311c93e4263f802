// Removing a directory with everything in it, at any depth.
//
// Walks down into the first subdirectory until it reaches one without
// subdirectories, empties that, steps up and removes it, and starts again
// one level up. Directories are recognised by their directory bit whatever
// their other attributes, so nothing is left behind. A directory that cannot
// be entered or removed is skipped afterwards, so the walk always ends.
// A host link (to a directory or a file, or the directory given itself) is
// removed as a link: never walked into, and its target's attributes are never
// changed, so nothing outside the tree is touched.
#include <string>
#include <vector>

#include "common/current_dir.h"
#include "common/paths.h"
#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/files/host_links.h"

namespace {

struct Level {
  ShortString name;
  std::vector<std::string> skipped;  // subdirectories that could not be removed
};

bool IsDotEntry(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

bool Contains(const std::vector<std::string>& names, const char* name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

// Enters the first subdirectory of the current directory that is not in
// skipped; false when there is none left to enter.
bool EnterSubdirectory(std::vector<Level>& stack) {
  dos::FindData found;
  // Hidden and system directories are found only when asked for.
  const dos::u8 dirs = dos::kAttrDirectory | dos::kAttrHidden | dos::kAttrSystem;
  for (dos::u16 err = dos::FindFirst("*.*", dirs, found); err == dos::kOk; err = dos::FindNext(found)) {
    if (!(found.attr & dos::kAttrDirectory) || IsDotEntry(found.name)) continue;
    if (Contains(stack.back().skipped, found.name)) continue;
    if (dos::IsHostLink(found.name)) {
      if (dos::RemoveHostLink(found.name) != dos::kOk) stack.back().skipped.push_back(found.name);
      continue;
    }
    if (ChDir(ShortString(found.name)) != dos::kOk) {
      stack.back().skipped.push_back(found.name);
      continue;
    }
    Level level;
    level.name = found.name;
    stack.push_back(std::move(level));
    return true;
  }
  return false;
}

// Deletes every entry of the current directory that is not a directory.
void DeleteFilesHere() {
  dos::FindData found;
  const dos::u8 all = dos::kAttrReadOnly | dos::kAttrHidden | dos::kAttrSystem | dos::kAttrVolume |
                      dos::kAttrDirectory | dos::kAttrArchive;
  for (dos::u16 err = dos::FindFirst("*.*", all, found); err == dos::kOk; err = dos::FindNext(found)) {
    if (found.attr & dos::kAttrDirectory) continue;
    if (dos::IsHostLink(found.name)) {
      dos::RemoveHostLink(found.name);
      continue;
    }
    dos::SetAttributes(found.name, 0);
    dos::DeleteFile(found.name);
  }
}

}  // namespace

void RemoveTree(const ShortString& dir) {
  if (dir.Empty()) return;
  const ShortString target = StripTrailingBackslash(dir);
  if (dos::IsHostLink(target.CStr().c_str())) {
    dos::RemoveHostLink(target.CStr().c_str());
    return;
  }
  if (ChDir(dir) != dos::kOk) return;
  std::vector<Level> stack(1);
  // The full name, so that the last removal finds it from the parent.
  stack[0].name = GetDir();
  while (!stack.empty()) {
    while (EnterSubdirectory(stack)) {
    }
    DeleteFilesHere();
    ChDir(ShortString(".."));
    const Level done = std::move(stack.back());
    stack.pop_back();
    const bool removed = dos::RemoveDir(done.name.CStr().c_str()) == dos::kOk;
    if (!removed && !stack.empty()) stack.back().skipped.push_back(done.name.Str());
  }
}
