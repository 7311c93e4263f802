// The end of a program (INT 21h 4Ch): its exit actions run, held console
// output is written, every handle is closed and the printer command ends.
#pragma once
#include "dos/types.h"

namespace dos {

// Exit actions run in reverse order of installation on every way out
// (Terminate, a normal return from main through Terminate, a run-time error).
using ExitAction = void (*)();
void AddExitAction(ExitAction action);
// INT 21h 4Ch: runs the exit actions, flushes, ends the process with code.
[[noreturn]] void Terminate(u8 code);

// Has a normal return from main and a run-time error (an uncaught
// exception) end the program as Terminate does. Start-up calls it; later
// calls do nothing.
void EndEveryWayThroughExitActions();

}  // namespace dos
