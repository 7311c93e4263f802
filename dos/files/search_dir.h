// The directory the last search read, held open: the files that search
// shows are opened relative to it (openat), so the host resolves one name
// instead of the whole path for every file of a large folder.
#pragma once
#include <string>

namespace dos {

// Holds hostDir, where a search for a wildcard starts; the directory held
// before is let go.
void HoldSearchDir(const std::string& hostDir);
// The held directory's descriptor when hostDir is that directory, else -1.
int HeldSearchDir(const std::string& hostDir);

}  // namespace dos
