// Console output: one writer for everything programs show on standard output.
// Bytes are code page 437; unchanged when redirected, rendered as the CP437
// glyphs on a UTF-8 terminal.
#pragma once
#include <cstddef>
#include <string_view>
#include "dos/types.h"

namespace dos {

// Writes through handle 1 (standard output) the way DOS 40h does.
void ConsoleWrite(std::string_view bytes);
// Writes to handle 2.
void ConsoleWriteError(std::string_view bytes);

// A program that writes many lines and runs nothing meanwhile (QX under /I)
// may have console output held and written in blocks when standard output
// is not the terminal: the same bytes in far fewer host calls. Held bytes
// are written before anything else goes to handles 0-2, before a child
// starts, and when the program ends.
void HoldConsoleOutput(bool hold);
void FlushConsoleOutput();

}  // namespace dos
