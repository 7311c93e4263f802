// Code page 437: conversion to and from UTF-8, case mapping.
#include "dos/text/cp437.h"

namespace dos {
namespace {

const char16_t kHighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Lower-case letters of the upper half that have their capital in the page.
struct CasePair {
  u8 lower, upper;
};
const CasePair kCasePairs[] = {
    {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
};

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns false on a malformed one.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
  u8 c = static_cast<u8>(s[i]);
  int extra;
  if (c < 0x80) {
    cp = c;
    extra = 0;
  } else if ((c & 0xE0) == 0xC0) {
    cp = c & 0x1F;
    extra = 1;
  } else if ((c & 0xF0) == 0xE0) {
    cp = c & 0x0F;
    extra = 2;
  } else if ((c & 0xF8) == 0xF0) {
    cp = c & 0x07;
    extra = 3;
  } else {
    return false;
  }
  if (i + extra >= s.size()) return false;  // sequence cut short
  for (int k = 1; k <= extra; ++k) {
    u8 d = static_cast<u8>(s[i + k]);
    if ((d & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (d & 0x3F);
  }
  static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra]) return false;  // overlong form
  i += extra + 1;
  return true;
}

}  // namespace

char32_t Cp437ToUnicode(u8 c) { return c < 0x80 ? c : kHighHalf[c - 0x80]; }

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) AppendUtf8(Cp437ToUnicode(static_cast<u8>(ch)), out);
  return out;
}

bool Utf8ToCp437(std::string_view utf8, std::string& out) {
  out.clear();
  // Plain ASCII, as most host names are, is the same in both.
  bool ascii = true;
  for (char c : utf8)
    if (static_cast<u8>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) {
    out.assign(utf8);
    return true;
  }
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp;
    if (!DecodeUtf8(utf8, i, cp)) return false;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    int found = -1;
    for (int k = 0; k < 128; ++k) {
      if (kHighHalf[k] == cp) {
        found = k;
        break;
      }
    }
    if (found < 0) return false;
    out += static_cast<char>(0x80 + found);
  }
  return true;
}

u8 Cp437Upper(u8 c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  for (const CasePair& p : kCasePairs)
    if (p.lower == c) return p.upper;
  return c;
}

u8 Cp437Lower(u8 c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  for (const CasePair& p : kCasePairs)
    if (p.upper == c) return p.lower;
  return c;
}

bool Cp437IsLower(u8 c) { return Cp437Upper(c) != c; }

std::string Cp437UpperText(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(Cp437Upper(static_cast<u8>(ch)));
  return out;
}

std::string Cp437LowerText(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(Cp437Lower(static_cast<u8>(ch)));
  return out;
}

std::string Cp437FormOfHostText(const std::string& utf8) {
  std::string cp;
  return Utf8ToCp437(utf8, cp) ? cp : utf8;
}

}  // namespace dos
