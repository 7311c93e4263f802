// The one routine every personality ends in: carries out a request over a
// backend (extract, list, test or print) and tells how it went.
#pragma once
#include <string>
#include <vector>

#include "unpackers/engine/backend.h"
#include "unpackers/engine/request.h"

namespace unpack {

struct ArchiveKind {
  const char* formatName;                      // "ZIP", for messages
  std::vector<const char*> defaultExtensions;  // tried when the name has none
};

Outcome RunRequest(const Request& request, Backend& backend, const ArchiveKind& kind);

}  // namespace unpack
