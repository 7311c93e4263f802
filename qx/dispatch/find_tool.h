// Finding the unpacker program of a handler among its three name slots.
#pragma once
#include "common/short_string.h"

// The first of the three names that exists as given, else the first whose
// file name is found in the current directory or along PATH (absolute then);
// empty slots are skipped. Empty when nothing is found. Capacity 79.
ShortString FindTool(const ShortString& name1, const ShortString& name2, const ShortString& name3);

// Writes the message and ends QX with exit code 253.
[[noreturn]] void ToolNotFound();
