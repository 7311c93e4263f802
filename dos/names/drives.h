// Drives, current drive and directories, and DOS name resolution.
//
// A drive letter maps to a host directory (default C: = "/", current drive C:,
// its current directory = host working directory at start-up). DOSDRIVES adds
// or changes mappings; see README. Names passed in are ASCIIZ code page 437
// bytes; case-insensitive; each component resolves exact, then
// case-insensitively, then through its 8.3 alias.
#pragma once
#include <string>
#include "dos/types.h"

namespace dos {

// Drive numbers: 0 = A, 1 = B, 2 = C ...
u8 GetCurrentDrive();           // INT 21h 19h
u16 SetCurrentDrive(u8 drive);  // INT 21h 0Eh; kInvalidDrive if unmapped
bool DriveIsMapped(u8 drive);
bool DriveHasLongNames(u8 drive);  // false for drives marked as plain FAT and under lfn=0
bool DriveIsRemote(u8 drive);      // IOCTL 4409h bit 12 answer

// INT 21h 47h: current directory of drive (0 = default, 1 = A ...), without
// drive letter and without leading backslash, e.g. "TMP\NEW" (empty at root).
u16 GetCurrentDir(u8 drive1, std::string& out);
// INT 21h 3Bh: change the current directory of the named (or current) drive;
// does not change the current drive.
u16 ChangeDir(const char* path);

// INT 21h 60h: canonical full DOS name ("C:\DIR\FILE.EXT"), upper case, with
// "." and ".." resolved. The path need not exist beyond its directory.
u16 TrueName(const char* path, std::string& out);

// DOS name -> host path. The last component may be absent (for creation).
// kPathNotFound / kFileNotFound / kInvalidDrive on failure.
u16 ResolveToHost(const char* dosName, std::string& hostPath, bool mustExist);
// Host path -> full DOS name using the drive table and aliases; false if no
// drive covers it. A missing component is cut to 8.3, or with planMissing,
// on a drive with long names, gets the DOS name it will show under and
// keeps its long spelling when it is made (PlanLongName).
bool HostToDos(const std::string& hostPath, std::string& dosName, bool planMissing = false);

// Free space of a drive (INT 21h 36h): bytes free and total; kInvalidDrive.
u16 GetFreeSpace(u8 drive1, std::uint64_t& freeBytes, std::uint64_t& totalBytes);
// Free bytes where the existing directory dosDir lies ("" the current
// one): the host file system that holds it, which may not be the one of
// its drive's root.
u16 GetFreeSpaceAt(const char* dosDir, std::uint64_t& freeBytes);

}  // namespace dos
