// RD / RMDIR dir: removes an empty directory that is not the current one.
#include <string>

#include "dos/files/files.h"
#include "dos/names/drives.h"
#include "shell/commands.h"
#include "shell/file_args.h"
#include "shell/shell_state.h"

void CmdRd(const std::string& args) {
  const CommandWords words = SplitCommandWords(args);
  if (!HasNames(words, 1)) return;
  const std::string& name = words.names[0];
  std::string full, current;
  if (dos::TrueName(name.c_str(), full) == dos::kOk && dos::TrueName(".", current) == dos::kOk &&
      IsSameFile(full, current)) {
    Err("Attempt to remove current directory - " + name + "\r\n");
    return;
  }
  if (dos::RemoveDir(name.c_str()) != dos::kOk) Err("Invalid path, not directory,\r\nor directory not empty\r\n");
}
