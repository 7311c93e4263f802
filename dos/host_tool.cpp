#include "dos/host_tool.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/drives.h"
#include "dos/exec_spawn.h"
#include "dos/resolve.h"

extern char** environ;

namespace dos {

namespace {

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

u16 HostOf(const std::string& dosName, std::string& host) {
  Resolved r;
  if (u16 err = ResolveDos(dosName.c_str(), r, true)) return err;
  host = r.host;
  return kOk;
}

int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*) {
  if (type == FTW_DP) rmdir(path);
  else unlink(path);
  return 0;
}

}  // namespace

std::string FindHostTool(const char* name) {
  const char* path = getenv("PATH");
  std::string self = RealPath("/proc/self/exe");
  std::string list = path ? path : "/usr/bin:/bin";
  std::size_t at = 0;
  while (at <= list.size()) {
    std::size_t end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(at, end - at);
    at = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // only absolute directories
    std::string candidate = dir + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(candidate.c_str(), X_OK) != 0) continue;
    if (!self.empty() && RealPath(candidate) == self) continue;
    return candidate;
  }
  return std::string();
}

u16 RunHostTool(const std::string& tool, const std::vector<ToolArg>& args, const std::string& cwd,
                const std::string& stdoutFile, u16& termWord) {
  termWord = 0;
  HostSpawnRequest rq;
  rq.program = tool;
  rq.argv.push_back(tool);
  for (const ToolArg& a : args) {
    if (!a.dosName) {
      rq.argv.push_back(a.text);
      continue;
    }
    std::string host;
    if (u16 err = HostOf(a.text, host)) return err;
    rq.argv.push_back(host);
  }
  for (char** e = environ; *e; ++e) rq.env.push_back(*e);
  if (u16 err = HostOf(cwd, rq.cwd)) return err;
  int out = -1;
  if (!stdoutFile.empty()) {
    std::string host;
    if (u16 err = HostOf(stdoutFile, host)) return err;
    out = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) return DosErrorOfErrno(errno, kPathNotFound);
  }
  rq.stdFds[0] = -1;
  rq.stdFds[1] = out;
  rq.stdFds[2] = -1;
  u16 err = SpawnHost(rq, termWord);
  if (out >= 0) close(out);
  return err;
}

u16 MakePrivateDir(std::string& dosName) {
  const char* tmp = getenv("TMPDIR");
  std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string pattern = base + "/quexor-XXXXXX";
  if (!mkdtemp(pattern.data())) return DosErrorOfErrno(errno, kPathNotFound);
  if (!HostToDos(pattern, dosName)) {
    rmdir(pattern.c_str());
    return kPathNotFound;
  }
  return kOk;
}

void RemovePrivateDir(const std::string& dosName) {
  std::string host;
  if (dosName.empty() || HostOf(dosName, host) || host.size() < 2) return;
  nftw(host.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace dos
