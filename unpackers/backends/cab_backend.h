// Microsoft CAB: the cabinet read by libmspack (stored, MSZIP, Quantum and
// LZX folders, each data block's checksum checked) through the DOS stream.
// A cabinet of a set brings the next cabinets of the set (and the ones
// before that a file continued from there needs), found beside it by the
// names its header gives.
#pragma once
#include <memory>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeCabBackend();

}  // namespace unpack
