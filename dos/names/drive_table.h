// The drive table: which host directory each DOS drive letter stands for.
// Built from the defaults (C: = "/") and DOSDRIVES on first use.
#pragma once
#include <array>
#include <string>
#include "dos/types.h"

namespace dos {

struct DriveMapping {
  bool mapped = false;
  std::string hostRoot;   // absolute host directory, no trailing "/" except "/"
  bool longNames = true;  // false: behaves like a plain FAT volume
  bool remote = false;    // true: answers as a network drive (",remote")
};

using DriveTable = std::array<DriveMapping, 26>;

// Parses a DOSDRIVES value ("D=/tmp/x;E=/srv/y,nolfn,remote") over table. Returns
// false and the offending entry in badEntry at the first syntax error; the
// entries before it stay applied.
bool ParseDriveSpec(const std::string& spec, DriveTable& table, std::string& badEntry);

// The mapping of a drive (0 = A); unmapped letters have mapped = false.
const DriveMapping& Drive(u8 drive);
// True when the host directory root is path or lies above it.
bool HostRootCovers(const std::string& root, const std::string& path);
// The mapped drive whose host directory covers path most closely (the first
// of equals); -1 when none does.
int ClosestCoveringDrive(const std::string& hostPath);

// Re-reads DOSDRIVES and the host working directory: resets the drive table,
// the current drive and the current directories of the in-process state.
void ReloadDriveTable();

// A program started by a DOS program of the same session works in the host
// form of the session's current directory. Should aliases on that path have
// moved since the parent named it, the names the session uses are taken over
// for it, so both programs mean the same directories.
void AdoptSessionDirectoryNames();

}  // namespace dos
