// The backend for the formats libarchive reads. It reads the archive through
// the DOS file services (libarchive sees only read, skip and seek callbacks).
#pragma once
#include <memory>

#include "unpackers/engine/backend.h"

namespace unpack {

enum class LibFormat {
  kZip,          // ZIP, traditional encryption and AES
  kRar,          // RAR 1.5 to 5 (no encrypted RAR: libarchive has no RAR cipher)
  kTarOrStream,  // tar, plain or compressed; else one gzip/compress/bzip2/xz stream
};

std::unique_ptr<Backend> MakeLibarchiveBackend(LibFormat format);

}  // namespace unpack
