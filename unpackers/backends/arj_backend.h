// ARJ: headers read by us (arj_headers), data decoded by the host's arj
// into a private directory, every file checked against the stored CRCs
// before the engine places it.
#pragma once
#include <memory>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeArjBackend();

}  // namespace unpack
