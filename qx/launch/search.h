// The launcher's program search: each directory of PATH, in order. The
// current directory counts only when PATH names it ("."): an archive
// unpacked there may have brought a program of that name.
#pragma once
#include "common/short_string.h"

// The PATH directory joined with the name, or empty.
ShortString SearchAlongPath(const ShortString& name);
