// Where a RAR archive starts in its file, and which RAR it is: by the whole
// signature (RAR 1.5-4 "Rar!" 1A 07 00, RAR 5 "Rar!" 1A 07 01 00), at the
// start or, behind a self-extractor's program, at the first signature whose
// main header passes its CRC.
#pragma once
#include <cstdint>

#include "unpackers/backends/dos_stream.h"

namespace unpack {

enum class RarVersion { kNone, kRar4, kRar5 };

struct RarStart {
  RarVersion version = RarVersion::kNone;
  std::uint64_t offset = 0;
  bool solid = false;  // the main header's solid flag
};

// How far into the file a self-extractor's archive is looked for.
constexpr std::uint64_t kRarSearchBytes = 16u << 20;

RarStart FindRarStart(DosStream& file);

// A RAR 5 variable-length number at p (moved past it); false when it runs
// past end.
bool RarVint(const unsigned char*& p, const unsigned char* end, std::uint64_t& value);

}  // namespace unpack
