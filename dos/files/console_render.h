// CP437 bytes as UTF-8 for a terminal (internal to the layer).
#pragma once
#include <string>
#include <string_view>

namespace dos {

// Bytes 7Fh-FFh become their CP437 glyphs; control characters and ASCII
// pass through unchanged.
std::string RenderCp437ForTerminal(std::string_view bytes);

// DOSCONSOLE=utf8: what goes to the standard output and error the program
// was started with is written as UTF-8 even when they are no terminal (a
// pipe, a file); by default (or DOSCONSOLE=cp437) it stays code page 437.
bool StandardStreamsInUtf8();
// The variable's name; exec drops it for a child whose output a DOS
// program redirected.
inline constexpr const char* kConsoleEncodingVariable = "DOSCONSOLE";

}  // namespace dos
