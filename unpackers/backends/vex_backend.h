// VEX: the headers read by us (vex_headers), the data decoded by our own
// DEVEX, run once over the whole archive into a private directory with its
// answers typed ahead (the password, "Always" for the next volume), every
// file then checked against the stored CRC before the engine places it.
#pragma once
#include <memory>

#include "unpackers/backends/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeVexBackend();

}  // namespace unpack
