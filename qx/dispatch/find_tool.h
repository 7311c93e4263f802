// Finding the unpacker program of a handler among its three name slots.
#pragma once
#include "common/short_string.h"

// The first of the three names that has a directory and exists there, else
// the first whose file name is found along PATH (absolute then); empty
// slots are skipped. A plain name is never taken from the current directory
// (unless PATH names it with "."), and no file that an archive of this run
// brought counts. Empty when nothing is found. Capacity 79.
ShortString FindTool(const ShortString& name1, const ShortString& name2, const ShortString& name3);

// Writes the message and ends QX with exit code 253.
[[noreturn]] void ToolNotFound();
