// The file an entry is written to. A new file is written under its own
// name. An existing file that is to be replaced stays untouched until the
// new data is whole and its CRC right: the data goes to a temporary name
// beside it (in the same directory), which then takes its place; on any
// failure the temporary file goes and the old file stays as it was.
#pragma once
#include <cstdint>

#include "vex/state.h"

namespace vex {

struct OutputFile {
  std::uint16_t handle = 0;
  bool replacing = false;     // an existing file waits for the new data
  char temp[kPathSize] = {};  // the temporary name while replacing
};

// Creates the output of OutputPath (replacing: under a temporary name beside
// it). DOS error code.
std::uint16_t OpenOutput(bool replacing, OutputFile& out);
// Ends the output, whose handle is closed: keep puts the data in place
// under OutputPath (replacing the old file); otherwise what was written is
// removed. False when the data is not there under OutputPath.
bool FinishOutput(const OutputFile& out, bool keep);

}  // namespace vex
