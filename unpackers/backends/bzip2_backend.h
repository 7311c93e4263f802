// BZip2: one compressed stream (or several one after the other, as parallel
// compressors write them) holding one file, decoded by libbz2 with each
// stream's CRC checked. The member is named after the archive: less .bz2 or
// .bz, .tbz2 and .tbz become .tar, any other extension becomes .out.
#pragma once
#include <memory>
#include <string>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeBzip2Backend();

// The output name of a compressed single file (the archive's name part).
std::string Bzip2OutputName(const std::string& dosArchive);

}  // namespace unpack
