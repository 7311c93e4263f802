// The directory the last search read, held open: the files that search
// shows are opened relative to it (openat), so the host resolves one name
// instead of the whole path for every file of a large folder.
#pragma once
#include <cstddef>
#include <string>

#include "dos/names/resolve.h"

namespace dos {

// Holds hostDir, where a search for a wildcard starts; the directory held
// before is let go.
void HoldSearchDir(const std::string& hostDir);
// The held directory's descriptor when hostDir is that directory, else -1.
int HeldSearchDir(const std::string& hostDir);

// The entry the last directory search has just shown, when name is the
// name the search's pattern gives it and nothing it was resolved by has
// moved since: out as ResolveDos would fill it, leafAt where its host name
// starts in out.host. False otherwise (the name is to be resolved).
bool ResolveShownEntry(const char* name, Resolved& out, std::size_t& leafAt);

}  // namespace dos
