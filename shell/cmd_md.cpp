// MD / MKDIR dir: makes a directory (with its long name where the drive
// has long names).
#include <string>

#include "dos/files/files.h"
#include "dos/files/long_files.h"
#include "dos/names/drives.h"
#include "shell/commands.h"
#include "shell/file_args.h"
#include "shell/shell_state.h"

void CmdMd(const std::string& args) {
  const CommandWords words = SplitCommandWords(args);
  if (!HasNames(words, 1)) return;
  const std::string& name = words.names[0];
  const bool longNames = OnLongNameDrive(DirectoryPart(name));
  const dos::u16 err = longNames ? dos::LongMakeDir(name.c_str()) : dos::MakeDir(name.c_str());
  if (err != dos::kOk) Err("Unable to create directory\r\n");
}
