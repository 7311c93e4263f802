// The headers of an ARJ archive, read by us (the data is decoded by the
// host's arj): the main header, then one header per member, volume after
// volume (X.ARJ, X.A01, X.A02 ...) while a member or the archive says it
// goes on. A member split over volumes becomes one member with one piece
// (and one CRC) per volume.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "unpackers/backends/tool_output.h"
#include "unpackers/engine/backend.h"

namespace unpack {

struct ArjMember {
  Member header;
  std::vector<Piece> pieces;
  bool garbled = false;
  bool incomplete = false;  // its last piece says it goes on, and no volume followed
};

// Where a file member's header lies in a volume, for the copy the host's arj
// decodes (arj_copy.h).
struct ArjRecord {
  std::size_t volume = 0, member = 0;  // indexes into volumes and members
  std::uint64_t headerAt = 0, dataAt = 0, packed = 0;
};

struct ArjArchive {
  std::vector<ArjMember> members;
  std::vector<std::string> volumes;  // DOS names, the first one first
  // Per volume: the main header's offset and the end of it (and of its
  // extended headers); per file header, where it lies.
  std::vector<std::uint64_t> mainAt, mainEnd;
  std::vector<ArjRecord> records;
  bool multiVolume = false;
  bool damaged = false;  // the walk stopped at a broken header
  std::string error;     // why
};

// False when the file cannot be read (cannotOpen) or holds no ARJ main header.
bool ReadArjArchive(const std::string& dosArchive, ArjArchive& out, bool& cannotOpen);

// The name of the volume after dosName (X.ARJ -> X.A01, X.A01 -> X.A02).
std::string NextArjVolume(const std::string& dosName);

}  // namespace unpack
