// LZO: the lzop file container read by us, the blocks decoded by liblzo2.
// One file may hold several members one after the other (lzop -c a b);
// a member without a stored name is named after the archive, less its
// .lzo or .tzo.
#pragma once
#include <memory>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeLzoBackend();

}  // namespace unpack
