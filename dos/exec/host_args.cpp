// Host arguments in DOS form: what a program of ours reads in its command
// tail when a Linux program starts it with host paths and long names.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/exec/startup.h"
#include "dos/names/drives.h"
#include "dos/names/names.h"
#include "dos/names/resolve.h"
#include "dos/text/cp437.h"

namespace dos {
namespace {

bool HostEntryExists(const std::string& path, bool* isDir = nullptr) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  if (isDir) *isDir = S_ISDIR(st.st_mode);
  return true;
}

std::string HostWorkingDir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// "/a/./b/../c/" -> "/a/c" ("." and ".." taken as written, as DOS does).
std::string NormaliseHostPath(const std::string& path) {
  std::vector<std::string> kept;
  for (const std::string& part : SplitParts(path, '/')) {
    if (part == ".") continue;
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  std::string out;
  for (const std::string& part : kept) out += "/" + part;
  return out.empty() ? "/" : out;
}

// The DOS name relative to the working directory (cwd, a host path) when it
// lies below it; "" for the directory itself; else the full name unchanged.
// The working directory is the current directory of the current drive, so
// the relative name means the same entry.
std::string RelativeToWorkingDir(const std::string& full, const std::string& cwd) {
  std::string here;
  if (!HostToDos(cwd, here)) return full;
  if (full == here) return std::string();
  if (here.back() != '\\') here += '\\';
  if (full.size() > here.size() && full.compare(0, here.size(), here) == 0) return full.substr(here.size());
  return full;
}

// "sub/a.zip", "./a.zip", "../x/", "/tmp/x/a.zip", "/tmp/in/*.zip": the DOS
// name, or "" when the argument is no host path after all.
std::string DosFormOfHostPath(const std::string& arg, const std::string& cwd) {
  const bool absolute = arg[0] == '/';
  // The leading part must exist on the host: in the host root for an
  // absolute name (so "/R" and "/BD:\BAD" stay switches), else in the
  // working directory.
  const std::size_t start = absolute ? 1 : 0;
  const std::size_t end = arg.find('/', start);
  const std::string first = arg.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (first.empty() && !(absolute && arg.find_first_not_of('/') == std::string::npos)) return std::string();
  // A relative name ending in "/" is a folder whether it exists or not
  // ("out/", "./My files/"), and so is the folder part of any relative path.
  const bool trailingSlash = arg.back() == '/';
  if (!first.empty() && first != "." && first != "..") {
    bool isDir = false;
    if (!HostEntryExists(JoinHost(absolute ? "/" : cwd, first), &isDir)) {
      // A relative path below a folder that is not there ("docs/sub/a.txt",
      // a member to extract, or a name mistyped) is a path all the same:
      // kept as typed, its parts would read as switches ("/SUB", "/A.TXT").
      // A pattern before the "/" ("*.zip/r") and a switch after a blank (a
      // whole command line in one word, "DIR /W") stay as typed.
      if (absolute || HasWildcards(first) || first.back() == ' ' || first.back() == '\t') return std::string();
      isDir = true;
    }
    // A file named as a folder ("notes/") stays a folder, which the program
    // then cannot make; cut to "notes" it would name the file itself.
    if (end != std::string::npos && !isDir && !trailingSlash) return std::string();
  }
  std::string host = NormaliseHostPath(absolute ? arg : cwd + "/" + arg);
  // A pattern in the last component stays as typed behind its directory,
  // unless the path names an existing entry exactly ("what?.zip").
  std::string pattern;
  const std::size_t cut = host.rfind('/');
  if (!trailingSlash && HasWildcards(host.substr(cut + 1)) && !HostEntryExists(host)) {
    pattern = Cp437FormOfHostText(host.substr(cut + 1));
    host = cut == 0 ? "/" : host.substr(0, cut);
  }
  // Missing folders keep their long names: they get the DOS names they
  // will show under once made.
  std::string dos;
  if (!HostToDos(host, dos, true)) return std::string();
  if (!absolute) dos = RelativeToWorkingDir(dos, cwd);
  if (!pattern.empty()) return dos.empty() ? pattern : (dos.back() == '\\' ? dos : dos + "\\") + pattern;
  if (dos.empty()) return trailingSlash ? ".\\" : ".";
  if (trailingSlash && dos.back() != '\\') dos += '\\';
  return dos;
}

}  // namespace

std::string DosFormOfHostArgument(const std::string& arg) {
  const std::string typed = Cp437FormOfHostText(arg);
  // DOS names, drive names and switches without a "/" stay as typed.
  if (arg.empty() || arg.find('\\') != std::string::npos || (arg.size() >= 2 && arg[1] == ':')) return typed;
  const std::string cwd = HostWorkingDir();
  if (cwd.empty()) return typed;
  if (arg.find('/') != std::string::npos) {
    std::string dos = DosFormOfHostPath(arg, cwd);
    return dos.empty() ? typed : dos;
  }
  // A bare name of an existing host entry that is not its own 8.3 name
  // ("My Photos 2024.zip", "backup-final.ARJ", even "what?.zip") becomes
  // its DOS name.
  if (arg == "." || arg == "..") return typed;
  const std::string host = JoinHost(cwd, arg);
  std::string dos;
  if (!HostEntryExists(host) || !HostToDos(host, dos)) return typed;
  const std::string name = dos.substr(dos.rfind('\\') + 1);
  return name == Cp437UpperText(typed) ? typed : name;
}

}  // namespace dos
