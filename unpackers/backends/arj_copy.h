// A copy of an ARJ archive for the host's arj, made in a private directory,
// in which no stored name is left: every file header names its member by
// number ("0", "1", ...), without a path, with a plain file mode and without
// extended headers (owners, links, devices). Directories, labels and
// chapters are left out. So arj extracts everything into the directory
// under names it cannot take for options, list files or paths, and the
// member's file is found by its number.
#pragma once
#include <cstdint>
#include <string>

#include "unpackers/backends/arj_headers.h"

namespace unpack {

// The bytes the copy takes (every volume).
std::uint64_t ArjCopySize(const ArjArchive& archive);

// Writes the copy's volumes into the DOS directory dir (COPY.ARJ, COPY.A01
// ...) and gives the first volume's name. False when a volume cannot be
// read or written; full is then true when a write came up short (no room).
bool WriteArjCopy(const ArjArchive& archive, const std::string& dir, std::string& first, bool& full);

// The name of a member's file in the directory arj extracted the copy into.
std::string ArjCopyName(std::size_t member);

}  // namespace unpack
