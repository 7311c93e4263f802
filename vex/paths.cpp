#include "vex/paths.h"

#include <cstring>
#include <string>

#include "dos/names/drives.h"
#include "vex/fslayer.h"
#include "vex/state.h"

namespace vex {

namespace {
// DOS takes "/" between directories as well as a backslash.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
}  // namespace

void GetDriveDirectory(int drive, char* buffer, int size) {
  std::uint8_t previous = dos::GetCurrentDrive();
  dos::SetCurrentDrive(static_cast<std::uint8_t>(drive));
  char prefix[4] = {static_cast<char>('A' + drive), ':', '\\', 0};
  if (LongNames) {
    WorkingDirectory(buffer, size);
  } else {
    std::string dir;
    CopyText(buffer, prefix, size);
    if (dos::GetCurrentDir(static_cast<std::uint8_t>(drive + 1), dir) == 0) AppendText(buffer, dir.c_str(), size);
  }
  dos::SetCurrentDrive(previous);
}

void MakeFullPath(char* p, int size) {
  char work[kPathSize * 2];
  if (IsSeparator(p[0]) || !std::strchr(p, ':')) {
    work[0] = static_cast<char>('A' + dos::GetCurrentDrive());
    work[1] = ':';
    CopyText(work + 2, p, sizeof work - 2);
  } else {
    CopyText(work, p, sizeof work);
  }
  if (work[0] && work[1] == ':' && !IsSeparator(work[2])) {
    char letter = work[0] >= 'a' && work[0] <= 'z' ? static_cast<char>(work[0] - 32) : work[0];
    char dir[kPathSize];
    GetDriveDirectory(letter - 'A', dir, kPathSize);
    std::size_t n = std::strlen(dir);
    bool root = n == 0 || (n == 3 && dir[1] == ':' && dir[2] == '\\');
    char joined[kPathSize * 2];
    CopyText(joined, dir, sizeof joined);
    if (!root) AppendText(joined, "\\", sizeof joined);
    AppendText(joined, work + 2, sizeof joined);
    CopyText(work, joined, sizeof work);
  }
  CopyText(p, work, size);
}

bool HasWildcards(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

bool ResolveDestination(const char* d) {
  // Built with room to spare, so that a result too long for DestinationDir
  // is refused instead of being cut to another directory's name.
  constexpr int kRoom = kPathSize * 2;
  char dest[kRoom];
  if (!d) {
    WorkingDirectory(dest, kRoom);
  } else {
    if (d[0] && d[1] == ':' && !IsSeparator(d[2])) {
      char letter = d[0] >= 'a' && d[0] <= 'z' ? static_cast<char>(d[0] - 32) : d[0];
      GetDriveDirectory(letter - 'A', dest, kRoom);
      if (d[2] != 0) {
        if (dest[3] != 0) AppendText(dest, "\\", kRoom);
        AppendText(dest, d + 2, kRoom);
      }
    } else {
      CopyText(dest, d, kRoom);
    }
    // "/" between directories is DOS's "\" (the directories are made one
    // by one at each "\").
    for (char* c = dest; *c; ++c)
      if (*c == '/') *c = '\\';
    // A single trailing backslash goes, except the root's own ("X:\", "\").
    std::size_t n = std::strlen(dest);
    bool root = (n == 1) || (n == 3 && dest[1] == ':');
    if (n > 0 && IsSeparator(dest[n - 1]) && !root) dest[n - 1] = 0;
  }
  UpperAscii(dest);
  MakeFullPath(dest, kRoom);
  DestinationDir[0] = 0;
  if (std::strlen(dest) >= static_cast<std::size_t>(kPathSize - 1)) return false;
  CopyText(DestinationDir, dest, kPathSize);
  return true;
}

void CompleteArchiveName(const char* argument, char* name, int size) {
  CopyText(name, argument, size);
  for (char* c = name; *c; ++c)
    if (*c == '/') *c = '\\';  // shown and searched as DOS writes it
  MakeFullPath(name, size);
  const char* part = name;
  for (const char* c = name; *c; ++c)
    if (IsSeparator(*c)) part = c + 1;
  if (std::strchr(part, '.')) return;
  char withVex[kPathSize];
  CopyText(withVex, name, kPathSize);
  AppendText(withVex, ".VEX", kPathSize);
  AppendText(name, HasWildcards(name) || Exists(withVex) ? ".VEX" : ".EXE", size);
}

}  // namespace vex
