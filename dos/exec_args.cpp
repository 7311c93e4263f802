// Command tail -> host argv: blanks split the tail; words that are DOS paths
// become host paths so that host programs find the files DOS names.
#include <string>
#include <string_view>
#include <vector>

#include "dos/drives.h"
#include "dos/exec.h"

namespace dos {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDosPath(const std::string& w) {
  bool drive = w.size() >= 2 && w[1] == ':' &&
               ((w[0] >= 'A' && w[0] <= 'Z') || (w[0] >= 'a' && w[0] <= 'z'));
  return drive || w.find('\\') != std::string::npos;
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// The DOS pattern as a host program's pattern: "*.*" matches every name.
std::string HostPattern(const std::string& pattern) { return pattern == "*.*" ? "*" : pattern; }

// Host form of a DOS path word; the word itself when no drive covers it.
std::string TranslatePath(const std::string& word) {
  std::string::size_type cut = word.find_last_of("\\:");
  std::string dir = word.substr(0, cut + 1);
  std::string last = word.substr(cut + 1);
  std::string host;
  if (last.empty() || HasWildcard(last)) {
    // A directory with a trailing "\" or a pattern in a directory.
    std::string dirName = dir;
    if (dirName.size() > 1 && dirName.back() == '\\' && dirName[dirName.size() - 2] != ':')
      dirName.pop_back();
    if (ResolveToHost(dirName.c_str(), host, false) != kOk) return word;
    if (host.empty() || host.back() != '/') host += '/';
    return last.empty() ? host : host + HostPattern(last);
  }
  if (ResolveToHost(word.c_str(), host, false) != kOk) return word;
  return host;
}

}  // namespace

std::vector<std::string> HostArgsFromTail(std::string_view tail) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && IsBlank(tail[i])) ++i;
    std::size_t start = i;
    while (i < tail.size() && !IsBlank(tail[i]) && tail[i] != '\r') ++i;
    if (i > start) {
      std::string w(tail.substr(start, i - start));
      if (w == "*.*")
        args.push_back("*");
      else if (IsDosPath(w))
        args.push_back(TranslatePath(w));
      else
        args.push_back(w);
    }
    if (i < tail.size() && tail[i] == '\r') break;  // the tail ends at its CR
  }
  return args;
}

}  // namespace dos
