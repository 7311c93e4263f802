// Host symbolic links seen through a DOS name. DOS has no links: a link to
// a directory looks like a directory, so code that removes whole trees must
// remove the link itself instead of walking into what it points to.
#pragma once
#include "dos/types.h"

namespace dos {

// True when the named entry is a host symbolic link.
bool IsHostLink(const char* dosName);
// Removes the link itself (never what it points to); 0 or a DOS error.
u16 RemoveHostLink(const char* dosName);

}  // namespace dos
