// REN / RENAME old new: renames files in their directory; wildcards in both
// names as DOS has them (REN *.TXT *.BAK). The new name has no path. On a
// drive with long names the new name keeps its spelling.
#include <string>
#include <vector>

#include "dos/files/files.h"
#include "dos/files/long_files.h"
#include "dos/names/drives.h"
#include "shell/commands.h"
#include "shell/file_args.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

namespace {

const char kDuplicate[] = "Duplicate file name or file not found\r\n";

}  // namespace

void CmdRen(const std::string& args) {
  const CommandWords words = SplitCommandWords(args);
  if (!HasNames(words, 2)) return;
  const std::string& from = words.names[0];
  const std::string& to = words.names[1];
  if (!DirectoryPart(to).empty()) {
    Err("Invalid parameter\r\n");
    return;
  }
  const std::string dir = DirectoryPart(from);
  const std::vector<FoundEntry> found = FindEntries(from, dos::kAttrDirectory);
  if (found.empty()) {
    Err(kDuplicate);
    return;
  }
  const bool longNames = OnLongNameDrive(dir);
  for (const FoundEntry& e : found) {
    if (e.name == "." || e.name == "..") continue;
    const std::string oldName = JoinName(dir, HasWildcards(from) ? e.name : NamePart(from));
    const std::string newName = JoinName(dir, HasWildcards(to) ? ApplyWildcardName(to, e.name) : to);
    const dos::u16 err = longNames ? dos::LongRenameFile(oldName.c_str(), newName.c_str())
                                   : dos::RenameFile(oldName.c_str(), newName.c_str());
    if (err != dos::kOk) Err(kDuplicate);
  }
}
