// Program search: the current directory first, then the directories of PATH;
// in each, NAME.COM, NAME.EXE, NAME.BAT, NAME.BTM (or the extension given).
#pragma once
#include <string>

enum class CommandKind { kNotFound, kProgram, kBatch };

// name: the command word (may have a drive, a directory, an extension).
// fullPath gets the DOS name found.
CommandKind FindCommand(const std::string& name, std::string& fullPath);
