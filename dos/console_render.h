// CP437 bytes as UTF-8 for a terminal (internal to the layer).
#pragma once
#include <string>
#include <string_view>

namespace dos {

// Bytes 7Fh-FFh become their CP437 glyphs; control characters and ASCII
// pass through unchanged.
std::string RenderCp437ForTerminal(std::string_view bytes);

}  // namespace dos
