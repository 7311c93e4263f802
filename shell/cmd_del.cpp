// DEL / ERASE name [/P]: deletes the files a name or pattern matches. All
// files of a directory ("*.*", or the directory's name) only after a Y to
// "Are you sure"; /P asks for each file. Read-only files stay ("Access
// denied").
#include <string>
#include <vector>

#include "dos/files/files.h"
#include "shell/commands.h"
#include "shell/file_args.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

void CmdDel(const std::string& args) {
  const CommandWords words = SplitCommandWords(args);
  if (!HasNames(words, 1)) return;
  const std::string bad = UnknownSwitch(words, {"P"});
  if (!bad.empty()) {
    Err("Invalid switch - /" + bad + msg::kNewLine);
    return;
  }
  std::string pattern = words.names[0];
  if (!HasWildcards(pattern) && IsDirectory(pattern)) pattern = JoinName(pattern, "*.*");
  const std::string last = NamePart(pattern);
  const bool everything = last == "*.*" || last == "*";
  const bool each = HasSwitch(words, "P");
  const std::string dir = DirectoryPart(pattern);

  const std::vector<FoundEntry> found = FindEntries(pattern, 0);
  if (found.empty()) {
    Err(msg::kFileNotFound);
    return;
  }
  if (everything && !each && Ask("All files in directory will be deleted!\r\nAre you sure (Y/N)?", "YN") != 'Y') return;
  for (const FoundEntry& e : found) {
    const std::string name = JoinName(dir, e.name);
    if (each && Ask(e.name + ",    Delete (Y/N)?", "YN") != 'Y') continue;
    if (dos::DeleteFile(name.c_str()) != dos::kOk) Err(msg::kAccessDenied);
  }
}
