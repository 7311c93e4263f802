// Text for the screen that carries names from outside (archive members,
// file names, names typed on the command line): a control character in it
// (00h-1Fh, 7Fh) is shown as "?", so that no name can move the cursor, set
// the terminal's title or clear the screen. Bytes 80h-FFh are code page 437
// glyphs (the console shows them as such on a UTF-8 terminal), never C1
// controls.
#pragma once
#include <string>
#include <string_view>

namespace dos {

// Every control character becomes "?".
std::string PrintableName(std::string_view name);
// A whole message: its own line ends (the characters of lineEnds) stay,
// every other control character becomes "?".
std::string PrintableMessage(std::string_view text, std::string_view lineEnds = "\r\n");

}  // namespace dos
