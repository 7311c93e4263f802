// Writing one member into the target directory safely: parent directories
// made as needed (never through a host link), the bytes into a temporary
// file beside the final one, and the final name given only after the
// member's check passed.
#pragma once
#include <cstdint>
#include <string>

#include "unpackers/engine/backend.h"
#include "unpackers/engine/member_path.h"
#include "unpackers/engine/request.h"

namespace unpack {

enum class Placed {
  kWritten,
  kKeptExisting,  // the file exists and the request keeps it
  kNotNewer,      // update: the existing file is as new or newer
  kReadOnly,      // the existing file is read-only: never replaced
  kUnsafe,        // a link or a non-directory stands in the way
  kDamaged,       // the member failed its check: nothing replaced
  kNeedPassword,  // the member needs a password: nothing replaced
  kBadPassword,   // the password is wrong: nothing replaced
  kUnsupported,   // the member's method cannot be read
  kNoSpace,       // the member's size is more than the disk has free: nothing written
  kWriteFailed,   // the file could not be made or written
  kNoRoom,        // the decoder had no room in TMPDIR: nothing replaced
  kMissingPart,   // the member's data goes on in a part of the set that is not there
};

// The target directory in a form names can be appended to ("" for the
// current directory, else ending in "\" or ":"); made when missing.
// 0 or the DOS error.
std::uint16_t PrepareTarget(const std::string& target, std::string& prefix);

// The DOS name the member goes to (for messages and for directories).
std::string JoinedName(const std::string& prefix, const SafePath& path);

// Makes the member's directories (also for a directory member).
Placed MakeDirectories(const std::string& prefix, const SafePath& path);

// Extracts the member Backend::Next gave last to prefix + path.
Placed PlaceMember(Backend& backend, const Member& member, const std::string& prefix, const SafePath& path,
                   Existing existing);

}  // namespace unpack
