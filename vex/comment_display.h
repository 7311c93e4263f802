// Archive and file comments: decoded in place and shown on the screen through
// the video BIOS, with ANSI cursor and colour sequences.
#pragma once
#include <cstdint>

namespace vex {

extern std::uint8_t TextAttribute;

// Shows the comment of the current header, if it has one. mainHeader tells
// where the comment stands (after the authenticity text, or after the name).
void ShowComment(const char* title, bool mainHeader = false);
// Decodes the comment of the current header in place; its text, or nullptr
// when the header has none.
std::uint8_t* DecodeComment(bool mainHeader);
// Writes a decoded comment text (zero-terminated) to the screen.
void DisplayCommentText(const std::uint8_t* text);

}  // namespace vex
