// What libarchive does not tell: the packed size and method of a member,
// read from its own header in the archive file.
#pragma once
#include <cstdint>

#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/libarchive_backend.h"
#include "unpackers/engine/backend.h"

namespace unpack {

// Fills member.packed (and member.method where the header names it, and
// for RAR the stored CRC) from the header at offset; leaves them as they are
// when the bytes there are not such a header. rar5 says which RAR the
// archive's signature named. continues: the member is split over volumes
// (its data goes on in the next one, or began in the one before).
void PeekHeader(LibFormat format, bool rar5, DosStream& file, std::uint64_t offset, Member& member, bool& continues);

}  // namespace unpack
