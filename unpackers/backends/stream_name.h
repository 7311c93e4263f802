// The name a lone compressed stream (.gz, .Z) unpacks to.
#pragma once
#include <string>

#include "unpackers/backends/dos_stream.h"

namespace unpack {

// The name stored in a gzip header (its last component), else the archive's
// own name without its compression extension: NOTES.TXT.GZ gives NOTES.TXT,
// A.TGZ gives A.TAR, README.Z gives README.
std::string StreamMemberName(DosStream& file, const std::string& dosArchive);

// The modification time a gzip header stores (seconds since 1970); 0 when
// there is none (also for .Z, which stores no time).
long GzipStoredTime(DosStream& file);

}  // namespace unpack
