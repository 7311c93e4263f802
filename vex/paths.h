// Path completion and the destination directory.
#pragma once

namespace vex {

// Completes a path in place with the current drive and directory.
void MakeFullPath(char* path, int size);
// "X:\dir" of drive (0 = A), read with that drive selected.
void GetDriveDirectory(int drive, char* buffer, int size);
// DestinationDir from the third argument (nullptr when there is none).
// False, with DestinationDir empty, when the resolved directory does not fit
// its 260-byte buffer.
bool ResolveDestination(const char* argument);
// Completes the archive argument: full path, and ".VEX" or ".EXE" when the
// last component has no extension.
void CompleteArchiveName(const char* argument, char* name, int size);
bool HasWildcards(const char* text);

}  // namespace vex
