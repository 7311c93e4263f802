#include "shell/shell_state.h"

#include "dos/files/console.h"

ShellState shell;

void Out(std::string_view text) { dos::ConsoleWrite(text); }
void Err(std::string_view text) { dos::ConsoleWriteError(text); }
