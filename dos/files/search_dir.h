// The directory the last search read, held open: the files that search
// shows are opened relative to it (openat), so the host resolves one name
// instead of the whole path for every file of a large folder.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "dos/types.h"

namespace dos {

// Holds hostDir, where a search for a wildcard starts; the directory held
// before is let go.
void HoldSearchDir(const std::string& hostDir);
// The held directory's descriptor when hostDir is that directory, else -1.
int HeldSearchDir(const std::string& hostDir);

// The entry the last directory search has just shown, as an open takes it
// (what ResolveDos would give for its name).
struct ShownEntry {
  std::shared_ptr<const void> search;  // holds host and hostDir (host until its next FindNext)
  const std::string* hostDir = nullptr;
  const std::string* host = nullptr;
  std::size_t leafAt = 0;  // where the host name starts in *host
  u8 drive = 0;
  bool isDir = false;
  bool isRegular = false;
};
// That entry, when name is the name the search's pattern gives it and
// nothing it was resolved by has moved since; false otherwise (the name is
// to be resolved).
bool FindShownEntry(const char* name, ShownEntry& out);

}  // namespace dos
