// ZOO: the directory read by us (zoo_headers), the data stored (method 0),
// packed with ZOO's LZW (method 1, our decoder) or with -lh5- (method 2,
// lhasa's decoder), each member checked against its CRC-16.
#pragma once
#include <memory>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeZooBackend();

}  // namespace unpack
