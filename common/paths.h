// DOS path names and whole-file/directory operations on the dos/ services.
#pragma once
#include <cstdint>
#include "common/short_string.h"

int LastCharPos(std::uint8_t c, const ShortString& s);
ShortString StripTrailingBackslash(const ShortString& s);
ShortString JoinPath(const ShortString& dir, const ShortString& name);
ShortString NameOf(const ShortString& path);  // capacity 12
ShortString DirOf(const ShortString& path);   // capacity 67
ShortString BaseOf(const ShortString& path);  // capacity 8
ShortString ExtOf(const ShortString& path);   // capacity 4

ShortString ReadCommandTail();  // capacity 255
// Empty when the program's path does not fit 79 characters, or its
// directory 67: never cut to another name.
ShortString OwnPath();  // capacity 79
ShortString OwnDir();   // capacity 67
// Where QX finds a program or script: the name as given when it has a
// directory, then in QX's own directory, then along PATH; never in the
// current directory unless PATH names it ("."). Capacity 79. A file for
// which refuse (when given) answers true is passed over, as if it were not
// there.
ShortString LocateFile(const ShortString& name, bool (*refuse)(const ShortString&) = nullptr);

bool FileExists(const ShortString& name);
bool DirExists(const ShortString& dir);
std::int32_t FileSizeOf(const ShortString& name);
std::uint16_t MakePath(const ShortString& path);
void RemoveTree(const ShortString& dir);
// The file operations refuse a name longer than 79 characters instead of
// cutting it (RenameFile gives 3, the others do nothing).
void DeleteFile(const ShortString& name);
std::uint16_t RenameFile(const ShortString& oldName, const ShortString& newName);
bool CopyFile(const ShortString& src, const ShortString& dst);
// True when the file is at dst afterwards (moved, or dst was src itself).
// An existing file or directory at dst is never replaced: the move fails.
bool MoveFile(const ShortString& src, const ShortString& dst);
// A free name in dir for a file whose name is taken there: the same base
// (the long base of a long name) with the extension .001 to .999; empty
// when none is free. A long result is made under its DOS name for new
// entries (DosNameForNew, common/long_names.h).
ShortString FreeNameIn(const ShortString& dir, const ShortString& name);
