// Host tools run for a program of ours: the PATH search, the run itself, and
// the private output directories removed also by a kill signal.
#include "dos/exec/host_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <cstdint>

#include "dos/exec/exec_spawn.h"
#include "dos/names/drives.h"
#include "dos/names/resolve.h"
#include "dos/session/fatal_signals.h"
#include "dos/session/signal_slots.h"

extern char** environ;

namespace dos {

namespace {

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

u16 HostOf(const std::string& dosName, std::string& host) {
  Resolved r;
  if (u16 err = ResolveDos(dosName.c_str(), r, {.longNames = true})) return err;
  host = r.host;
  return kOk;
}

// The private directories alive now, by their DOS names.
SignalSlots<std::string, 4, PATH_MAX> g_private;

// How deep the removal goes: well past the member paths an archive carries
// (the stack holds one buffer per level, in the signal handler too).
constexpr int kSignalDepth = 40;
constexpr int kDepth = 256;

struct Dirent64 {  // what the getdents64 system call returns
  std::uint64_t ino;
  std::int64_t off;
  unsigned short reclen;
  unsigned char type;
  char name[1];
};

// Removes what the directory open on fd holds: links and files themselves,
// directories (opened without following links) after their contents.
// Async-signal-safe: system calls on a buffer on the stack.
void EmptyDirectoryAt(int fd, int depth) {
  alignas(8) char buffer[2048];
  for (;;) {
    long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n <= 0) return;
    for (long at = 0; at < n;) {
      const Dirent64* d = reinterpret_cast<const Dirent64*>(buffer + at);
      at += d->reclen;
      const char* name = d->name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      if (unlinkat(fd, name, 0) == 0 || errno != EISDIR || depth == 0) continue;
      int sub = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) continue;
      EmptyDirectoryAt(sub, depth - 1);
      close(sub);
      unlinkat(fd, name, AT_REMOVEDIR);
    }
  }
}

// Removes the directory host with all it holds, links themselves and never
// what they point to. A host program still writing there may add an entry
// during a pass, so a directory that is not yet empty is gone over again (a
// few times at most). Async-signal-safe.
void RemoveHostTree(const char* host, int depth) {
  for (int pass = 0; pass < 4; ++pass) {
    int fd = open(host, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    EmptyDirectoryAt(fd, depth);
    close(fd);
    if (rmdir(host) == 0 || errno != ENOTEMPTY) return;
  }
}

// The signal clean-up: every private directory alive, with all it holds.
void RemovePrivateDirsNow() {
  g_private.ForEachMarked([](const char* host) { RemoveHostTree(host, kSignalDepth); });
}

// The kill signals are held off between making a directory and marking it,
// so that none can come in between.
class HoldKillSignals {
 public:
  HoldKillSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~HoldKillSignals() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

 private:
  sigset_t saved_;
};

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
                const std::string& stdoutFile, u16& termWord, const HostToolInput& input) {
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
  auto replaced = [&](const char* entry) {
    for (const std::string& set : input.env) {
      std::size_t eq = set.find('=');
      if (eq != std::string::npos && std::strncmp(entry, set.c_str(), eq + 1) == 0) return true;
    }
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!replaced(*e)) rq.env.push_back(*e);
  for (const std::string& set : input.env) rq.env.push_back(set);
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
  rq.stdinPrefix = input.stdinText;
  rq.terminalAnswer = input.terminalAnswer;
  rq.hostTool = true;
  SpawnEnd end;
  u16 err = SpawnHost(rq, termWord, &end);
  if (out >= 0) close(out);
  // Stopped by Ctrl-C (which reached this program and was passed on, however
  // the tool took it) or by a kill signal: the stop was meant for the whole
  // run, not for this tool alone.
  if (end.passedOn) EndBySignal(end.passedOn);
  if (end.signal == SIGINT || end.signal == SIGTERM || end.signal == SIGHUP || end.signal == SIGQUIT)
    EndBySignal(end.signal);
  return err;
}

u16 MakePrivateDir(std::string& dosName) {
  const char* tmp = getenv("TMPDIR");
  std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string pattern = base + "/quexor-XXXXXX";
  HoldKillSignals hold;
  if (!mkdtemp(pattern.data())) return DosErrorOfErrno(errno, kPathNotFound);
  if (!HostToDos(pattern, dosName)) {
    rmdir(pattern.c_str());
    return kPathNotFound;
  }
  // With every slot taken the directory is still made; only a kill signal
  // would leave it behind.
  g_private.Mark(dosName, pattern, &RemovePrivateDirsNow);
  return kOk;
}

u16 FreeSpaceAt(const std::string& dosName, std::uint64_t& freeBytes) {
  std::string host;
  if (u16 err = HostOf(dosName, host)) return err;
  struct statvfs vfs;
  if (statvfs(host.c_str(), &vfs) != 0) return DosErrorOfErrno(errno, kPathNotFound);
  freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return kOk;
}

void RemovePrivateDir(const std::string& dosName) {
  std::string host;
  if (!dosName.empty() && !HostOf(dosName, host) && host.size() >= 2) RemoveHostTree(host.c_str(), kDepth);
  g_private.Unmark(dosName);
}

}  // namespace dos
