// Hutch's main program: prepares and removes the staging directory of the
// repack batch file and publishes its names in the master environment.
#pragma once
#include <cstdint>
#include "common/short_string.h"

// Runs Hutch for a command tail; returns the exit code (0, 1, 2).
std::uint8_t RunHutch(const ShortString& commandTail);
