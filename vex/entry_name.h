// Names of archive entries and of the files they become.
#pragma once

namespace vex {

// The stored name of the current file header as a DOS name that stays
// inside the destination: "/" becomes "\", and a drive prefix, leading
// backslashes and "." or ".." components are removed. With StripPaths only
// the last component remains.
void EntryName(char* buffer, int size);
// Rebuilds OutputPath with 8.3 components (destination without long names).
void ShortenOutputPath(bool isDirectory);
// One component in 8.3 form with number n for a shortened name part; returns
// whether the name part had to be shortened.
bool ShortComponent(const char* component, int n, char* out, int size);

}  // namespace vex
