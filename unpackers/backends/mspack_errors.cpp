#include "unpackers/backends/mspack_errors.h"

#include <mspack.h>

namespace unpack {

const char* MspackErrorText(int error) {
  switch (error) {
    case MSPACK_ERR_OK: return "no error";
    case MSPACK_ERR_OPEN: return "cannot open";
    case MSPACK_ERR_READ: return "read error";
    case MSPACK_ERR_WRITE: return "write error";
    case MSPACK_ERR_SEEK: return "seek error";
    case MSPACK_ERR_NOMEMORY: return "out of memory";
    case MSPACK_ERR_SIGNATURE: return "bad signature";
    case MSPACK_ERR_DATAFORMAT: return "bad data format";
    case MSPACK_ERR_CHECKSUM: return "bad checksum";
    case MSPACK_ERR_DECRUNCH: return "bad compressed data";
  }
  return "error";
}

}  // namespace unpack
