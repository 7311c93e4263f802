// Command tail -> host argv, as the host program's own shell would have
// given it: blanks split the tail; DOS names become host names and DOS
// wildcards are expanded, so host programs find the files DOS names.
#include <string>
#include <string_view>
#include <vector>

#include "dos/exec/exec.h"
#include "dos/files/find.h"
#include "dos/names/drives.h"
#include "dos/names/resolve.h"

namespace dos {

namespace {

// Entries a pattern expands to: files and directories, as a shell's glob
// (hidden ones, which include the host's dot-files, are left out as well).
constexpr u8 kExpandMask = 0x10 | 0x04 | 0x01;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasDrive(const std::string& w) {
  return w.size() >= 2 && w[1] == ':' && ((w[0] >= 'A' && w[0] <= 'Z') || (w[0] >= 'a' && w[0] <= 'z'));
}

bool IsDosPath(const std::string& w) { return HasDrive(w) || w.find('\\') != std::string::npos; }

// A name that counts from the current directory (no drive, no leading "\").
bool IsRelative(const std::string& w) { return !HasDrive(w) && (w.empty() || w[0] != '\\'); }

// The DOS pattern as a host program's pattern: "*.*" matches every name.
std::string HostPattern(const std::string& pattern) { return pattern == "*.*" ? "*" : pattern; }

// A host path below the child's working directory, relative to it.
std::string RelativeTo(const std::string& host, const std::string& cwd) {
  if (cwd.empty()) return host;
  std::string prefix = cwd == "/" ? cwd : cwd + "/";
  if (host.size() > prefix.size() && host.compare(0, prefix.size(), prefix) == 0) return host.substr(prefix.size());
  return host;
}

// Host form of a DOS path word; the word itself when no drive covers it.
std::string TranslatePath(const std::string& word) {
  std::string::size_type cut = word.find_last_of("\\:");
  std::string dir = word.substr(0, cut + 1);
  std::string last = word.substr(cut + 1);
  std::string host;
  if (last.empty() || HasWildcards(last)) {
    // A directory with a trailing "\" or a pattern in a directory.
    std::string dirName = dir;
    if (dirName.size() > 1 && dirName.back() == '\\' && dirName[dirName.size() - 2] != ':') dirName.pop_back();
    if (ResolveToHost(dirName.c_str(), host, false) != kOk) return word;
    if (host.empty() || host.back() != '/') host += '/';
    return last.empty() ? host : host + HostPattern(last);
  }
  if (ResolveToHost(word.c_str(), host, false) != kOk) return word;
  return host;
}

// The host names a DOS pattern matches, in directory order; empty when it
// matches nothing.
std::vector<std::string> ExpandPattern(const std::string& word) {
  std::vector<std::string> names;
  std::string::size_type cut = word.find_last_of("\\:");
  std::string dir = word.substr(0, cut + 1);
  if (HasWildcards(dir)) return names;
  FindData found;
  for (u16 err = FindFirst(word.c_str(), kExpandMask, found); err == kOk; err = FindNext(found)) {
    std::string name = found.name;
    if (name == "." || name == "..") continue;
    std::string host;
    if (ResolveToHost((dir + name).c_str(), host, true) == kOk) names.push_back(host);
  }
  return names;
}

// The host form of one tail word (several for a pattern).
void AddHostWords(const std::string& w, const std::string& cwd, std::vector<std::string>& args) {
  const bool relative = IsRelative(w);
  auto add = [&](const std::string& host) { args.push_back(relative ? RelativeTo(host, cwd) : host); };
  // Switches ("/X", "-o") and words with a "/" are never names here.
  if (w.find('/') != std::string::npos) {
    args.push_back(w);
    return;
  }
  if (HasWildcards(w)) {
    // A bare pattern ("*.*", "*.TXT") may just as well name members of an
    // archive (QX's unpacker lines end in one), so only a pattern with a
    // directory names files on the disk.
    std::vector<std::string> matches;
    if (IsDosPath(w)) matches = ExpandPattern(w);
    if (matches.empty()) {
      // As a shell leaves a pattern that matches nothing.
      if (!IsDosPath(w)) {
        args.push_back(HostPattern(w));
      } else {
        std::string host = TranslatePath(w);
        args.push_back(relative && host != w ? RelativeTo(host, cwd) : host);
      }
      return;
    }
    for (const std::string& m : matches) add(m);
    return;
  }
  if (IsDosPath(w)) {
    std::string host = TranslatePath(w);
    if (host == w) {
      args.push_back(w);
    } else {
      bool dirForm = host.size() > 1 && host.back() == '/';
      std::string rel = relative ? RelativeTo(dirForm ? host.substr(0, host.size() - 1) : host, cwd) : host;
      if (dirForm && relative && rel.back() != '/') rel += '/';
      args.push_back(rel);
    }
    return;
  }
  // A bare word that names an existing file or directory: its host name.
  Resolved r;
  if (w != "." && w != ".." && ResolveDos(w.c_str(), r) == kOk && r.exists && r.device == DeviceKind::kNone &&
      !r.host.empty()) {
    add(r.host);
    return;
  }
  args.push_back(w);
}

}  // namespace

std::vector<std::string> HostArgsFromTail(std::string_view tail) {
  std::vector<std::string> args;
  const std::string cwd = HostCurrentDir();
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && IsBlank(tail[i])) ++i;
    std::size_t start = i;
    while (i < tail.size() && !IsBlank(tail[i]) && tail[i] != '\r') ++i;
    if (i > start) AddHostWords(std::string(tail.substr(start, i - start)), cwd, args);
    if (i < tail.size() && tail[i] == '\r') break;  // the tail ends at its CR
  }
  return args;
}

}  // namespace dos
