// ARC and PAK: the headers read by us, each member's data decoded by a host
// program that writes it to standard output (nomarch; with a password arc,
// whose print command also deciphers), into a file in a private directory,
// then checked against the stored CRC-16. The host program never names an
// output file and is never given a command that runs anything.
#pragma once
#include <memory>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeArcBackend();

}  // namespace unpack
