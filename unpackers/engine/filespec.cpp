#include "unpackers/engine/filespec.h"

#include "dos/text/cp437.h"

namespace unpack {

namespace {

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Glob within one part: "*" any run, "?" one character or the part's end.
bool PartMatches(const char* p, const char* n) {
  for (;; ++p) {
    if (*p == '*') {
      while (*p == '*') ++p;
      if (!*p) return true;
      for (const char* rest = n;; ++rest) {
        if (PartMatches(p, rest)) return true;
        if (!*rest) return false;
      }
    }
    if (!*p) return !*n;
    if (*p == '?') {
      if (*n) ++n;
      continue;
    }
    if (*p != *n) return false;
    ++n;
  }
}

void SplitExt(const std::string& s, std::string& base, std::string& ext, bool& hasDot) {
  std::size_t dot = s.rfind('.');
  hasDot = dot != std::string::npos && dot != 0;
  base = hasDot ? s.substr(0, dot) : s;
  ext = hasDot ? s.substr(dot + 1) : std::string();
}

bool ComponentMatches(const std::string& spec, const std::string& name) {
  std::string p = dos::Cp437UpperText(spec), n = dos::Cp437UpperText(name);
  if (p == "*" || p == "*.*") return true;
  if (PartMatches(p.c_str(), n.c_str())) return true;
  std::string pb, pe, nb, ne;
  bool pDot, nDot;
  SplitExt(p, pb, pe, pDot);
  SplitExt(n, nb, ne, nDot);
  if (!pDot) return false;  // no dot: the whole name matched above or not at all
  return PartMatches(pb.c_str(), nb.c_str()) && PartMatches(pe.c_str(), ne.c_str());
}

}  // namespace

bool SpecMatches(const std::string& spec, const std::string& memberName) {
  std::vector<std::string> want = Components(spec), have = Components(memberName);
  if (want.empty() || have.empty()) return false;
  if (spec.find_first_of("/\\") == std::string::npos) return ComponentMatches(want[0], have.back());
  if (want.size() != have.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i)
    if (!ComponentMatches(want[i], have[i])) return false;
  return true;
}

bool AnySpecMatches(const std::vector<std::string>& specs, const std::string& memberName) {
  if (specs.empty()) return true;
  for (const std::string& s : specs)
    if (SpecMatches(s, memberName)) return true;
  return false;
}

bool Picked(const std::vector<std::string>& specs, const std::vector<std::string>& excluded,
            const std::string& memberName) {
  for (const std::string& s : excluded)
    if (SpecMatches(s, memberName)) return false;
  return AnySpecMatches(specs, memberName);
}

}  // namespace unpack
