// The plain start of a program (DOS 4B00h) for the launcher.
#pragma once
#include <cstdint>
#include "common/short_string.h"

// Starts path (cut to 79 characters) with tail (cut to 126) as its command
// tail and QX's environment. Returns the termination word (type high, exit
// code low) or 0x0300 + the DOS error when it cannot start.
std::uint16_t PlainStart(const ShortString& path, const ShortString& tail);

// The start RunCommand uses; tests put a fake starter here to change the arena
// while "the child" runs, as a program that stays resident would.
using ProgramStarter = std::uint16_t (*)(const ShortString& path, const ShortString& tail);
extern ProgramStarter StartProgram;
