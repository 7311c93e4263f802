// The current drive and directory as DOS programs see them: the full
// "X:\DIR" form, and a change of directory that also selects the drive.
#pragma once
#include <cstdint>
#include "common/short_string.h"

// Current directory of drive (0 = current drive, 1 = A ...) as "X:\DIR"
// ("X:\" at the root); empty if the drive is not available. Capacity 255:
// a host tree may be deeper than DOS's 64 characters, and a directory that
// is saved to be restored must not come back cut.
ShortString GetDir(std::uint8_t drive1 = 0);
// Changes the current directory; a leading "X:" also makes X the current
// drive ("X:" alone only selects the drive). On failure the current drive
// is left as it was. Returns 0 or the DOS error code.
std::uint16_t ChDir(const ShortString& path);
