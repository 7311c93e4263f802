// Code page 437 text: glyph table, case mapping, conversion to and from UTF-8.
#pragma once
#include <string>
#include <string_view>
#include "dos/types.h"

namespace dos {

// Unicode code point of a CP437 byte; bytes below 80h map to ASCII.
char32_t Cp437ToUnicode(u8 c);
// UTF-8 form of CP437 bytes (ASCII unchanged, 80h-FFh as their glyphs).
std::string Cp437ToUtf8(std::string_view bytes);
// CP437 form of UTF-8 text; false when the text is not valid UTF-8 or holds a
// character that code page 437 lacks.
bool Utf8ToCp437(std::string_view utf8, std::string& out);
// Host text (UTF-8) in code page 437 where it has a CP437 form, else as it
// is (command-line arguments, environment values).
std::string Cp437FormOfHostText(const std::string& utf8);

// Case mapping of code page 437 (letters with a capital in the code page).
u8 Cp437Upper(u8 c);
u8 Cp437Lower(u8 c);
bool Cp437IsLower(u8 c);
std::string Cp437UpperText(std::string_view s);
std::string Cp437LowerText(std::string_view s);

}  // namespace dos
