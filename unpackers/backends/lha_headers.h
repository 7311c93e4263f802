// What an LHA header holds beyond what lhasa's reader hands out: the DOS
// date, time and attributes as stored (levels 0 and 1), the stored name in
// its own letter case, and the extended headers whose data has no place on
// this system (said so in the listing).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace unpack {

struct LhaHeaderFacts {
  bool hasDosTime = false;  // levels 0 and 1 store a DOS date and time
  std::uint16_t time = 0, date = 0;
  bool hasDosAttr = false;  // the MS-DOS attribute byte (or extended header 40h)
  std::uint8_t attr = 0;
  std::string storedName;    // directory and name as stored, "/" between components
  std::string skipped;       // "OS/2 extended attributes, comment", empty when none
  bool lharkMethod = false;  // "-lh7-" in a level-1 header of LHark: its own -lk7-
};

// The facts of one header's raw bytes (the whole header, extended headers
// included, as the reader read them). Reads nothing outside raw.
LhaHeaderFacts ReadLhaHeaderFacts(const std::uint8_t* raw, std::size_t size);

}  // namespace unpack
