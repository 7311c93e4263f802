// Starting a child with QX swapped out of conventional memory.
#pragma once
#include <cstdint>
#include "common/short_string.h"

// program: the program's path (empty = the command interpreter); arguments:
// its argument text; mode: the swap mode bits (EMS 0x0001, XMS 0x0002, file
// 0x0004, XMS first 0x0010, hidden file 0x0040 ...). Returns the child's
// termination word or an error word (0x0101 ... 0x0600 + DOS error).
std::uint16_t SwapExec(const ShortString& program, const ShortString& arguments, std::uint16_t mode);
