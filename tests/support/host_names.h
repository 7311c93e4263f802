// Host files of a test tree looked up as DOS does: each part of a relative
// name ('/'-separated) matched without regard to case.
#pragma once
#include <strings.h>

#include <filesystem>
#include <string>

// The host path of rel below root; empty if some part does not exist.
inline std::string FoundNoCase(const std::string& root, const std::string& rel) {
  std::filesystem::path at(root);
  std::size_t start = 0;
  while (start < rel.size()) {
    std::size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    std::string part = rel.substr(start, end - start);
    bool found = false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(at, ec)) {
      if (strcasecmp(entry.path().filename().c_str(), part.c_str()) == 0) {
        at = entry.path();
        found = true;
        break;
      }
    }
    if (!found) return "";
    start = end + 1;
  }
  return at.string();
}
