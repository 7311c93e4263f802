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

}  // namespace dos
