// The launcher's program search: the name in the current directory, then in
// each directory of PATH.
#pragma once
#include "common/short_string.h"

// The name found (as given when it is in the current directory, else the
// PATH directory joined with it), or empty.
ShortString SearchAlongPath(const ShortString& name);
