// Internal: the host terminal behind the keyboard and the screen.
#pragma once
#include <string>
#include <string_view>
#include "dos/types.h"

namespace dos::pc {

bool StdinIsTerminal();
bool StdoutIsTerminal();

// Raw keyboard mode (no line editing, no echo; Ctrl-C still signals).
// Restored at exit, on fatal signals and by ReleaseTerminalMode().
void EnterRawMode();
void RestoreTerminalMode();  // async-signal-safe

// Waits up to timeoutMs (-1 forever) for input on standard input and reads
// what is there into `out`. Returns 1 with bytes, 0 on timeout, -1 when
// interrupted by a signal, -2 at end of input.
int ReadInput(int timeoutMs, std::string& out, size_t max);

// Writes to standard output (the terminal) directly.
void WriteTerminal(std::string_view bytes);

// Installs the SIGINT hook of breaks.cpp (first keyboard/screen use).
void EnsureBreakSignal();

}  // namespace dos::pc
