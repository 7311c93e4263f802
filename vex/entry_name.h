// Names of archive entries and of the files they become.
#pragma once
#include "vex/reader.h"
#include "vex/state.h"

namespace vex {

// The stored name of the current file header as a DOS name that stays
// inside the destination: "/" becomes "\", and a drive prefix, leading
// backslashes and "." or ".." components are removed. With StripPaths only
// the last component remains; trailing blanks and dots of a component go.
// False when the name had to be cut to fit size.
bool EntryName(char* buffer, int size);
// Room for any output path before it is checked against OutputPath: the
// destination and the longest stored name.
constexpr int kLongestOutputPath = kPathSize + kHeaderBufferSize;
// Rebuilds a path with 8.3 components (destination without long names).
void ShortenPath(char* path, int size, bool isDirectory);
// One component in 8.3 form with number n for a shortened name part; returns
// whether the name part had to be shortened.
bool ShortComponent(const char* component, int n, char* out, int size);

}  // namespace vex
