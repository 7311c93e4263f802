// The LHA family (LHA, LHarc, LHark, LArc, PMarc) through lhasa's library:
// headers of level 0 to 3, the self-extractors it finds its way through,
// and every method it decodes, read through the DOS file services.
#pragma once
#include <memory>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeLhaBackend();

}  // namespace unpack
