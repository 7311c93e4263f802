#include "dos/aliases.h"

#include <cstdint>
#include <string_view>

#include "dos/cp437.h"
#include "dos/names.h"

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

std::string CleanAliasPart(std::string_view part, size_t maxLen) {
  std::string out;
  for (char ch : part) {
    if (out.size() == maxLen) break;
    u8 c = static_cast<u8>(ch);
    if (c == ' ' || c == '.') continue;
    out += IsShortNameChar(c) ? static_cast<char>(c) : '_';
  }
  return out;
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
  const std::string src = AliasSource(host);
  std::string_view name(src);
  size_t start = name.find_first_not_of('.');
  name = start == std::string_view::npos ? std::string_view() : name.substr(start);
  std::string_view base = name, extPart;
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    base = name.substr(0, dot);
    extPart = name.substr(dot + 1);
  }
  int hashLen = 4 + (level < kAliasLevels ? level : kAliasLevels);
  std::string prefix = CleanAliasPart(base, static_cast<size_t>(7 - hashLen));
  if (prefix.empty() && hashLen < 7) prefix = "_";
  std::string ext = CleanAliasPart(extPart, 3);
  if (exeView && ext.empty()) ext = "EXE";
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::uint64_t h = NameHash(host, level);
  std::string hash(static_cast<size_t>(hashLen), '0');
  for (int i = hashLen - 1; i >= 0; --i) {
    hash[static_cast<size_t>(i)] = kDigits[h % 36];
    h /= 36;
  }
  std::string alias;
  alias.reserve(12);
  alias += prefix;
  alias += '~';
  alias += hash;
  if (!ext.empty()) {
    alias += '.';
    alias += ext;
  }
  return alias;
}

}  // namespace dos
