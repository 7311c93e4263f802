// Internal: the host terminal behind the keyboard and the screen.
#pragma once
#include <string>
#include <string_view>
#include "dos/types.h"

namespace dos::pc {

bool StdoutIsTerminal();

// Where keys come from, decided on first use: the script DOSKEYS names
// (UseKeyScript: "-" standard input, else a file), else the terminal
// (standard input when it is one, else the controlling terminal), else a
// script on standard input.
void UseKeyScript(const std::string& name);
bool KeysFromTerminal();

// Raw keyboard mode of the key terminal (no line editing, no echo; Ctrl-C
// still signals). Restored at exit, on fatal signals and by
// RestoreTerminalMode().
void EnterRawMode();
void RestoreTerminalMode();  // async-signal-safe

// Waits up to timeoutMs (-1 forever) for input from the key source and reads
// what is there into `out`. Returns 1 with bytes, 0 on timeout, -1 when
// interrupted by a signal, -2 at end of input.
int ReadInput(int timeoutMs, std::string& out, size_t max);

// Writes to standard output (the terminal) directly.
void WriteTerminal(std::string_view bytes);

// Installs the SIGINT hook of breaks.cpp (first keyboard/screen use).
void EnsureBreakSignal();

}  // namespace dos::pc
