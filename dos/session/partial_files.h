// Files being written that must not be left behind half-made when a signal
// ends the program (SIGTERM, SIGHUP, SIGQUIT and the fatal faults; see
// fatal_signals.h): the signal clean-up removes them before the signal takes
// its course, as a program removes its partial output after Ctrl-C.
#pragma once
#include "dos/types.h"

namespace dos {

// Marks the file open on handle for removal should a signal end the
// program. 0, kInvalidHandle for a handle that is not an open file, or
// kTooManyOpenFiles when all (4) slots are taken.
u16 RemoveIfKilled(u16 handle);
// The file is complete (or already removed): a signal leaves it alone.
void KeepIfKilled(u16 handle);

}  // namespace dos
