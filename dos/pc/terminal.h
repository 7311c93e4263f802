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

// The terminal the emulated screen is shown on: standard output when that
// is a terminal, otherwise the controlling terminal of the process (so what
// goes through the video BIOS reaches the user while standard output is
// redirected), otherwise none. Decided once.
bool ScreenIsTerminal();
// Writes to that terminal (nothing when there is none).
void WriteScreen(std::string_view bytes);
// Its size in rows and columns (25 x 80 when it cannot be asked).
void ScreenTerminalSize(int& rows, int& columns);
// Whether a line feed written to standard output (a terminal) also returns
// the cursor to column 0 (the terminal's CR LF output translation).
bool StdoutNewlineReturns();

// Installs the SIGINT hook of breaks.cpp (first keyboard/screen use).
void EnsureBreakSignal();

}  // namespace dos::pc
