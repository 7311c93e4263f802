// Aliases of host names that are no 8.3 names: LON~XXXX.ZIP from a hash of
// the whole name, at three levels for collisions.
#include "dos/names/aliases.h"

#include <cstdint>
#include <string_view>

#include "dos/names/names.h"
#include "dos/text/cp437.h"

namespace dos {
namespace {

// Best-effort CP437 rendering for alias building: characters without a
// CP437 form become '_'.
std::string AliasSource(const std::string& host) {
  std::string cp;
  if (Utf8ToCp437(host, cp)) {
    for (char& c : cp) c = static_cast<char>(Cp437Upper(static_cast<u8>(c)));
    return cp;
  }
  std::string out;
  for (size_t i = 0; i < host.size();) {
    u8 c = static_cast<u8>(host[i]);
    if (c < 0x80) {
      out += static_cast<char>(Cp437Upper(c));
      ++i;
      continue;
    }
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    std::string one;
    if (i + len <= host.size() && Utf8ToCp437(host.substr(i, len), one)) {
      out += Cp437UpperText(one);
      i += len;
    } else {
      out += '_';
      i += (i + len <= host.size()) ? len : 1;
    }
  }
  return out;
}

// Appends the first maxLen characters of part that a DOS name can hold,
// blanks and dots dropped and other characters turned into '_'.
void CleanAliasPart(std::string_view part, size_t maxLen, std::string& out) {
  size_t n = 0;
  for (char ch : part) {
    if (n == maxLen) break;
    u8 c = static_cast<u8>(ch);
    if (c == ' ' || c == '.') continue;
    out += IsShortNameChar(c) ? static_cast<char>(c) : '_';
    ++n;
  }
}

// FNV-1a over the host name's bytes, then a final mix with the level, so
// every level draws an independent value.
std::uint64_t NameHash(const std::string& host, int level) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (char c : host) {
    h ^= static_cast<u8>(c);
    h *= 0x100000001B3ULL;
  }
  h += 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(level + 1);
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
  return h ^ (h >> 31);
}

}  // namespace

std::string AliasOf(const std::string& host, int level, bool exeView) {
  return AliasOf(host, AliasSource(host), level, exeView);
}

std::string AliasOf(const std::string& host, std::string_view upper437, int level, bool exeView) {
  std::string_view name = upper437;
  size_t start = name.find_first_not_of('.');
  name = start == std::string_view::npos ? std::string_view() : name.substr(start);
  std::string_view base = name, extPart;
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    base = name.substr(0, dot);
    extPart = name.substr(dot + 1);
  }
  int hashLen = 4 + (level < kAliasLevels ? level : kAliasLevels);
  std::string alias;
  alias.reserve(12);
  CleanAliasPart(base, static_cast<size_t>(7 - hashLen), alias);
  if (alias.empty() && hashLen < 7) alias += '_';
  alias += '~';
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::uint64_t h = NameHash(host, level);
  size_t at = alias.size();
  alias.append(static_cast<size_t>(hashLen), '0');
  for (int i = hashLen - 1; i >= 0; --i) {
    alias[at + static_cast<size_t>(i)] = kDigits[h % 36];
    h /= 36;
  }
  size_t beforeExt = alias.size();
  alias += '.';
  CleanAliasPart(extPart, 3, alias);
  if (alias.size() == beforeExt + 1) {
    if (exeView) alias += "EXE";
    else alias.pop_back();
  }
  return alias;
}

}  // namespace dos
