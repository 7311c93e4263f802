#include "common/path_list.h"

std::vector<std::string> PathDirectories(const std::string& list) {
  std::vector<std::string> dirs;
  std::size_t i = 0;
  while (i <= list.size()) {
    std::size_t semi = list.find(';', i);
    if (semi == std::string::npos) semi = list.size();
    std::string dir = list.substr(i, semi - i);
    i = semi + 1;
    if (dir.empty()) continue;
    if (dir.back() != '\\' && dir.back() != ':') dir += '\\';
    dirs.push_back(dir);
  }
  return dirs;
}
