// An exclusive claim on a directory, for programs that must not work on the
// same directory twice at once (mail mode over one inbound directory). DOS
// has no such service; on the host it is an advisory lock on the directory
// itself, so nothing is left behind in it and a program that dies gives its
// claim up with it.
#pragma once
#include "dos/types.h"

namespace dos {

// Claims the directory for this process until it ends (children do not
// inherit the claim). 0, kLockViolation (33) when another process holds
// it, or the DOS error of the name.
u16 ClaimDirectory(const char* dosName);

}  // namespace dos
