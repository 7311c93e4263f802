// Microsoft CAB: the cabinet read by libmspack (stored, MSZIP, Quantum and
// LZX folders, each data block's checksum checked) through the DOS stream.
// A cabinet of a set is read alone: a file continued in the next cabinet
// fails as damaged.
#pragma once
#include <memory>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeCabBackend();

}  // namespace unpack
