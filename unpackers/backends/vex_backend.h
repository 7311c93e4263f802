// VEX: the headers read by us (vex_headers), the data decoded in process by
// the VEX decoder library (vex/): volumes, encrypted and solid archives
// included, every member checked against its stored CRC.
#pragma once
#include <memory>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeVexBackend();

}  // namespace unpack
