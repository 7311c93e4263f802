// The display names of the archive type codes, one entry per code 0-255.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// Codes with a meaning of their own.
constexpr std::uint8_t kTypeUnknown = 0;
constexpr std::uint8_t kTypeNotFound = 255;
// Cabinets: their sets are known by their headers, not by their names.
constexpr std::uint8_t kTypeCab = 79;

// Entries 0-115 and 255 hold a name; all others are empty.
extern const std::array<std::string_view, 256> kTypeNames;
