// The steps every handler shares: target directory, return, bad-archive
// move, messages and the forms of the program name on a command line.
#pragma once
#include <string_view>
#include "common/short_string.h"

// The directory (with drive) saved by EnterUnpackDir, restored afterwards.
extern ShortString ReturnDir;  // capacity 255 (never cut)

// Writes a message of the dispatcher to standard output.
void WriteMessage(std::string_view text);

// Absolute DOS form of a path: drive and current directory prepended,
// "." and ".." resolved, upper case. Capacity 79; unchanged if DOS refuses it.
ShortString AbsoluteName(const ShortString& path);

// Makes ArchiveName absolute, saves ReturnDir, creates UnpackDir if needed
// (ends QX with 254 when that fails) and makes it the current directory.
void EnterUnpackDir();
// Changes into dir (its drive too); false when DOS refuses.
bool ChangeToDir(const ShortString& dir);
// The current directory of the current drive with its drive letter.
ShortString CurrentDirWithDrive();
// Back to ReturnDir.
void LeaveUnpackDir();

// Moves the current archive to BadArchiveDir (with /B or in mail mode).
void MoveToBadArchiveDir();

// True when the user's texts on the line (password, file specifications,
// archive name, target) hold "|", "<" or ">", which the command interpreter
// and the swapper would carry out as a pipe or a redirection.
bool UserTextHasShellChars();
// Set by a handler that refused to run its line for that reason (the
// dispatcher clears it before every archive).
extern bool RunRefused;

// ToolPath without its extension: the name that makes RunCommand use the
// command interpreter, which carries out the line's redirection.
ShortString ShellForm(const ShortString& toolPath);
