#include "unpackers/engine/member_path.h"

#include <cstring>

#include "dos/names/names.h"
#include "dos/text/cp437.h"

namespace unpack {

namespace {

std::string Clean(const std::string& part) {
  std::string out;
  for (unsigned char c : part) out += (c < 0x20 || std::strchr(":*?\"<>|", c)) ? '_' : static_cast<char>(c);
  std::size_t keep = out.find_last_not_of(" .");
  out.resize(keep == std::string::npos ? 0 : keep + 1);
  return out.empty() ? "_" : out;
}

}  // namespace

SafePath MakeSafePath(const std::string& stored, bool flat) {
  SafePath out;
  std::string s = stored;
  if (s.size() >= 2 && s[1] == ':' && ((s[0] | 0x20) >= 'a' && (s[0] | 0x20) <= 'z')) {
    s.erase(0, 2);
    out.trimmed = true;
  }
  if (!s.empty() && (s[0] == '/' || s[0] == '\\')) out.trimmed = true;
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&]() {
    if (part == "..") out.unsafe = true;
    else if (!part.empty() && part != ".") parts.push_back(Clean(part));
    part.clear();
  };
  for (char c : s) {
    if (c == '/' || c == '\\') flush();
    else part += c;
  }
  flush();
  if (parts.empty()) {
    out.empty = !out.unsafe;
    out.unsafe = true;
    return out;
  }
  out.name = parts.back();
  parts.pop_back();
  if (!flat) out.dirs = parts;
  return out;
}

std::string ShortComponent(const std::string& component) {
  std::string upper = dos::Cp437UpperText(component);
  std::size_t dot = upper.rfind('.');
  std::string base = dot == std::string::npos ? upper : upper.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : upper.substr(dot + 1);
  auto part = [](const std::string& text, std::size_t most) {
    std::string out;
    for (unsigned char c : text) {
      if (c == ' ' || c == '.') continue;
      out += dos::IsShortNameChar(c) ? static_cast<char>(c) : '_';
      if (out.size() == most) break;
    }
    return out;
  };
  base = part(base, 8);
  ext = part(ext, 3);
  if (base.empty()) base.assign(1, '_');
  if (!ext.empty()) base.append(1, '.').append(ext);
  return base;
}

void ToShortNames(SafePath& path) {
  for (std::string& d : path.dirs) d = ShortComponent(d);
  path.name = ShortComponent(path.name);
}

}  // namespace unpack
