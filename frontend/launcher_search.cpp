#include "frontend/launcher_search.h"

#include <string>

#include "dos/files.h"
#include "dos/process.h"

namespace {

bool IsFile(const ShortString& name) {
  dos::u8 attr;
  return dos::GetAttributes(name.CStr().c_str(), attr) == dos::kOk &&
         (attr & (dos::kAttrDirectory | dos::kAttrVolume)) == 0;
}

}  // namespace

ShortString SearchAlongPath(const ShortString& name) {
  if (name.Empty()) return ShortString();
  if (IsFile(name)) return name;
  std::string path;
  if (!dos::GetEnv("PATH", path)) return ShortString();
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t semi = path.find(';', i);
    if (semi == std::string::npos) semi = path.size();
    std::string dir = path.substr(i, semi - i);
    i = semi + 1;
    if (dir.empty()) continue;
    if (dir.back() != '\\' && dir.back() != ':') dir += '\\';
    ShortString candidate(dir);
    candidate = candidate + name;
    if (IsFile(candidate)) return candidate;
  }
  return ShortString();
}
