// RAR: libarchive first; what it refuses (encrypted members, data of solid
// archives it cannot decode, methods it lacks) through the host's unrar
// when there is one (Debian's non-free package unrar), run once into a
// private directory as arj is, each file checked against the stored size
// and CRC. Without unrar such members fail with a message naming it.
#pragma once
#include <memory>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeRarBackend();

}  // namespace unpack
