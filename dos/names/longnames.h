// Long-name services (INT 21h 71xxh) on names, for programs that keep long
// names where the drive offers them: the short and long forms of a path,
// planned names, volume information, long current directories (the file
// services are in dos/files/long_files.h). Every call answers
// kLfnUnsupported on a drive marked as having no long names. Names are CP437
// bytes.
#pragma once
#include <string>
#include "dos/types.h"

namespace dos {

// AX value of a DOS without the long-name functions.
constexpr u16 kLfnUnsupported = 0x7100;

// True when the drive of name (its drive letter, else the current drive)
// offers the long-name functions.
bool LongNamesOn(const char* name);

// 7160h CL=1: full short (8.3) form of an existing name, "D:\LONGFI~1\A.TXT".
u16 GetShortPathName(const char* path, std::string& out);
// 7160h CL=2: full long form of an existing name, "D:\Long Dir\a.txt";
// names without a CP437 form keep their alias.
u16 GetLongPathName(const char* path, std::string& out);

// The DOS name under which a new entry longName of directory dir (which
// need not exist yet; "" is the current directory) will show: its own 8.3
// name, or the alias it will get; an existing entry of that name gives its
// own DOS name. Making that DOS name in dir later through the plain
// services (MakeDir, CreateFile, RenameFile, also level by level), or the
// long name itself in any case, gives the entry the long name, so a program can name it on a command line before it
// exists. kLfnUnsupported on a drive without long names, kPathNotFound for a
// name DOS does not allow. A long name always keeps its spelling; an 8.3
// name is made in lower case when it has no lower-case letter, as by the
// plain services, unless keepCase asks for the spelling as given.
u16 PlanLongName(const char* dir, const char* longName, std::string& dosName, bool keepCase = false);

// 71A0h volume information of a root ("D:\").
struct VolumeInfo {
  u16 flags = 0;  // 0002h case preserved, 4000h long-name functions
  u16 maxNameLength = 0;
  u16 maxPathLength = 0;
  std::string fileSystem;  // "FAT"
};
constexpr u16 kVolumeCasePreserved = 0x0002;
constexpr u16 kVolumeLongNames = 0x4000;
u16 GetVolumeInformation(const char* root, VolumeInfo& info);

u16 LongChangeDir(const char* name);  // 713Bh
// 7147h: current directory of drive (0 = default, 1 = A ...) in long form,
// without drive and leading backslash.
u16 LongGetCurrentDir(u8 drive1, std::string& out);

}  // namespace dos
