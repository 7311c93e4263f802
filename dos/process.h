// Process start-up and end: command tail, program path, environment, exit.
#pragma once
#include <string>
#include <vector>
#include "dos/types.h"

namespace dos {

// Called first by every program's main. Builds what DOS puts in the PSP:
// the raw command tail (DOSTAIL from a DOS-layer parent, else the host
// arguments joined by single blanks with a leading blank), the program's own
// DOS path, and the DOS environment block.
void Startup(int argc, char** argv);

// The counted tail at PSP:80h, exactly (length byte not included).
const std::string& CommandTail();
// The environment block bytes: NAME=value\0 ... \0, count word, program path\0.
const std::vector<u8>& EnvironmentBlock();
// Environment lookup (exact, upper-case name); false if unset.
bool GetEnv(const char* name, std::string& value);

// DOS version as major, minor.
void GetVersion(u8& major, u8& minor);

// Exit actions run in reverse order of installation on every way out
// (Terminate, a normal return from main through Terminate, a run-time error).
using ExitAction = void (*)();
void AddExitAction(ExitAction action);
// INT 21h 4Ch: runs the exit actions, flushes, ends the process with code.
[[noreturn]] void Terminate(u8 code);

}  // namespace dos
