// Running one command line as a handler would type it at the DOS prompt:
// directly or through the command interpreter, plainly or swapped.
#pragma once
#include <cstdint>
#include "common/short_string.h"

// Outcome of the last RunCommand: 0 success, anything else a failure.
extern std::int16_t LastRunResult;

void RunCommand(const ShortString& line, bool swapAllowed, std::uint16_t swapMethods);

// Types up to 15 characters into the BIOS keyboard buffer for the next child.
void StuffKeys(const ShortString& keys);
// Empties the BIOS keyboard buffer.
void ClearKeys();
