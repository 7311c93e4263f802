// The headers of a VEX archive, read by us (the data is decoded by the VEX decoder library):
// the main header (found by its signature, also behind a self-extractor's
// code), then the file headers, volume after volume (X.VEX, X.V00 ... X.V99,
// X.100) while a file goes on in the next one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "unpackers/engine/backend.h"

namespace unpack {

struct VexMember {
  Member header;
  std::uint32_t crc = 0;  // CRC-32 of the whole file, in the usual (complemented) form
  unsigned firstVolume = 0, lastVolume = 0;
  bool incomplete = false;  // its last part says it goes on, and no volume followed
};

struct VexArchive {
  std::vector<VexMember> members;
  unsigned volumes = 1;
  bool damaged = false;
  std::string error;
};

// False when the archive cannot be read (cannotOpen) or has no main header.
bool ReadVexArchive(const std::string& dosArchive, VexArchive& out, bool& cannotOpen);

std::string NextVexVolume(const std::string& dosName);

}  // namespace unpack
