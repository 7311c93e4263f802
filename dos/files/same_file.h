// Whether two DOS names lead to one and the same file (same host device and
// inode), so that an alias, a second spelling or a hard link is recognised.
#pragma once

namespace dos {

// False when either name does not resolve to an existing entry.
bool SameFile(const char* a, const char* b);

}  // namespace dos
