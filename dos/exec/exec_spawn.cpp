// fork/execve for DOS program execution. The child's environment, argv and
// descriptors are prepared before the fork; between fork and execve the
// child only calls async-signal-safe functions.
#include "dos/exec/exec_spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "dos/exec/child_group.h"
#include "dos/files/console.h"

namespace dos {

namespace {

// What the child reports through the error pipe when it cannot start.
struct StartFailure {
  int stage;  // 0 exec, 1 working directory, 2 descriptors
  int err;
};

// False when a write fails (the reader has gone).
bool WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

void FillPid(char* digits, pid_t pid) {
  char tmp[24];
  int n = 0;
  unsigned long v = static_cast<unsigned long>(pid);
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v && n < 23);
  for (int i = 0; i < n; ++i) digits[i] = tmp[n - 1 - i];
  digits[n] = 0;
}

[[noreturn]] void ChildFail(int errPipe, int stage) {
  StartFailure f{stage, errno};
  WriteAll(errPipe, &f, sizeof f);
  _exit(127);
}

// Child side: descriptors, directory, signals, then execve. tty: the
// terminal to make the controlling one of the child's new session (-1: none).
[[noreturn]] void RunChild(const HostSpawnRequest& rq, int stdinOverride, int tty, char* const* argv, char* const* envp,
                           char* pidSlot, int errPipe, const ChildGroup& group) {
  FillPid(pidSlot, getpid());
  group.EnterInChild();
  if (tty >= 0 && ioctl(tty, TIOCSCTTY, 0) != 0) ChildFail(errPipe, 2);
  // Ctrl-C reaches the child unless this program was itself started with it
  // ignored (a background job), which the child then inherits.
  signal(SIGINT, group.IntIgnored() ? SIG_IGN : SIG_DFL);
  signal(SIGQUIT, group.QuitIgnored() ? SIG_IGN : SIG_DFL);
  signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  // Lift every source above 2 first so that overlapping assignments
  // (for example 0 and 1 swapped) cannot clobber each other.
  int lifted[3];
  for (int i = 0; i < 3; ++i) {
    int src = (i == 0 && stdinOverride >= 0) ? stdinOverride : rq.stdFds[i];
    if (src < 0) src = open("/dev/null", O_RDWR);
    if (src < 0) ChildFail(errPipe, 2);
    lifted[i] = fcntl(src, F_DUPFD, 10);
    if (lifted[i] < 0) ChildFail(errPipe, 2);
  }
  for (int i = 0; i < 3; ++i) {
    if (dup2(lifted[i], i) < 0) ChildFail(errPipe, 2);
    close(lifted[i]);
  }
  for (int fd : rq.closeFds)
    if (fd > 2) close(fd);
  if (stdinOverride > 2) close(stdinOverride);

  if (!rq.cwd.empty() && chdir(rq.cwd.c_str()) != 0) ChildFail(errPipe, 1);
  execve(rq.program.c_str(), argv, envp);
  ChildFail(errPipe, 0);
}

// Feeds the prefix bytes, then the rest of the parent's standard input, into
// the pipe the child reads as its standard input. Returns the feeder's pid.
// It runs in the child's group, so that it reads a terminal when the child
// has it, and ends with the child.
pid_t StartFeeder(const std::string& prefix, int source, int pipeWrite, const ChildGroup& group, pid_t child) {
  pid_t pid = fork();
  if (pid != 0) {
    if (pid > 0) group.Join(pid);
    return pid;
  }
  if (child > 0) group.Join(0);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGINT, SIG_IGN);
  WriteAll(pipeWrite, prefix.data(), prefix.size());
  if (source >= 0) {
    char buf[4096];
    for (;;) {
      ssize_t r = read(source, buf, sizeof buf);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      if (!WriteAll(pipeWrite, buf, static_cast<size_t>(r))) break;
    }
  }
  _exit(0);
}

// A pseudo-terminal for a child's session: the master and the terminal
// itself, both kept here (so the terminal stays open between the child's
// own opens of it).
struct Pty {
  int master = -1, terminal = -1;
  bool Open() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return false;
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) return false;
    terminal = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    return terminal >= 0;
  }
  void Close() {
    if (master >= 0) close(master);
    if (terminal >= 0) close(terminal);
    master = terminal = -1;
  }
};

// A question is echo off with nothing typed waiting. The first is answered
// at once, as is one after echo was seen on again; echo that stays off
// after the line was read (a program that asks again to confirm, too
// quickly for a tick to see echo on in between) counts as a new question
// after kSettleTicks.
constexpr int kTickMs = 20, kSettleTicks = 25;
constexpr int kAnswered = 3, kMostQuestions = 8;

// Types answer at each question of the child on the terminal, and drains
// what the child writes there. Returns the typist's pid; it ends when
// killed, or with this program.
pid_t StartTypist(const Pty& pty, const std::string& answer, pid_t child) {
  const std::string line = answer + "\n";
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  signal(SIGPIPE, SIG_IGN);
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  signal(SIGTERM, SIG_DFL);
  fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
  int asked = 0, settled = 0;
  bool echoSeen = false;
  for (;;) {
    if (getppid() != parent) _exit(0);
    struct pollfd p = {pty.master, POLLIN, 0};
    poll(&p, 1, kTickMs);
    char drain[512];
    while (read(pty.master, drain, sizeof drain) > 0) {
    }
    struct termios t;
    if (tcgetattr(pty.terminal, &t) != 0) _exit(0);
    if (t.c_lflag & ECHO) {
      echoSeen = true;
      settled = 0;
      continue;
    }
    int waiting = 0;
    if (ioctl(pty.terminal, FIONREAD, &waiting) != 0 || waiting > 0) {
      settled = 0;
      continue;
    }
    if (asked > 0 && !echoSeen && ++settled < kSettleTicks) continue;
    settled = 0;
    echoSeen = false;
    if (++asked > kMostQuestions) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      _exit(0);
    }
    if (asked <= kAnswered) WriteAll(pty.master, line.data(), line.size());
    else WriteAll(pty.master, "\n", 1);
  }
}

u16 TerminationWord(int status) {
  if (WIFEXITED(status)) return static_cast<u16>(WEXITSTATUS(status) & 0xFF);
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    if (sig == SIGINT) return 0x0100;  // Ctrl-Break
    return static_cast<u16>((128 + sig) & 0xFF);
  }
  return 0xFF;
}

pid_t WaitFor(pid_t pid, int& status) {
  for (;;) {
    pid_t r = waitpid(pid, &status, 0);
    if (r >= 0 || errno != EINTR) return r;
  }
}

}  // namespace

u16 DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return kPathNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EISDIR: return kAccessDenied;
    case ENOEXEC: return kBadFormat;
    case ENOMEM:
    case E2BIG:
    case EAGAIN: return kInsufficientMemory;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    default: return kGeneralFailure;
  }
}

u16 SpawnHost(const HostSpawnRequest& rq, u16& termWord, SpawnEnd* end) {
  if (end) *end = SpawnEnd();
  FlushConsoleOutput();  // what the parent wrote comes before the child's output
  termWord = 0;
  // Everything the child needs is built here, before the fork.
  std::vector<std::string> envStrings;
  envStrings.reserve(rq.env.size() + 2);
  for (const std::string& e : rq.env)
    if (e.rfind("DOSTAIL=", 0) != 0 && e.rfind("DOSTAILPID=", 0) != 0) envStrings.push_back(e);
  envStrings.push_back("DOSTAIL=" + rq.tail);
  std::string pidEntry = "DOSTAILPID=" + std::string(24, '\0');
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(pidEntry.data());
  envp.push_back(nullptr);
  char* pidSlot = pidEntry.data() + 11;

  std::vector<std::string> argStrings = rq.argv;
  if (argStrings.empty()) argStrings.push_back(rq.program);
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  Pty pty;
  if (!rq.terminalAnswer.empty() && !pty.Open()) {
    int err = errno;
    pty.Close();
    return DosErrorFromErrno(err);
  }
  int keyPipe[2] = {-1, -1};
  if (!rq.stdinPrefix.empty() && pipe2(keyPipe, O_CLOEXEC) != 0) {
    int err = errno;
    pty.Close();
    return DosErrorFromErrno(err);
  }
  int errPipe[2];
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    int err = errno;
    if (keyPipe[0] >= 0) close(keyPipe[0]);
    if (keyPipe[1] >= 0) close(keyPipe[1]);
    pty.Close();
    return DosErrorFromErrno(err);
  }

  // The child leads a group of its own that ends with this program; it has
  // the terminal (and Ctrl-Break) while it runs, as under DOS.
  ChildGroup group;
  group.Prepare(rq.hostTool, pty.master >= 0);
  pid_t child = fork();
  if (child == 0) RunChild(rq, keyPipe[0], pty.terminal, argv.data(), envp.data(), pidSlot, errPipe[1], group);
  int forkErr = errno;
  group.Started(child);
  close(errPipe[1]);
  if (keyPipe[0] >= 0) close(keyPipe[0]);
  // The feeder comes after the child, so that it holds neither the child's
  // end of the key pipe nor the write end of the error pipe.
  pid_t feeder = -1;
  if (keyPipe[1] >= 0) {
    if (child > 0) feeder = StartFeeder(rq.stdinPrefix, rq.stdFds[0], keyPipe[1], group, child);
    close(keyPipe[1]);
  }
  // The typist comes last, so that it holds no end of the key pipe.
  pid_t typist = -1;
  if (pty.master >= 0 && child > 0) typist = StartTypist(pty, rq.terminalAnswer, child);
  pty.Close();
  u16 result = 0;
  if (child < 0) {
    result = DosErrorFromErrno(forkErr);
  } else {
    StartFailure failure{};
    ssize_t got;
    do {
      got = read(errPipe[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    int status = group.Wait();
    if (got == static_cast<ssize_t>(sizeof failure)) {
      result = failure.stage == 1 ? static_cast<u16>(kPathNotFound) : DosErrorFromErrno(failure.err);
    } else {
      termWord = TerminationWord(status);
      if (end && WIFSIGNALED(status)) end->signal = WTERMSIG(status);
    }
  }
  close(errPipe[0]);
  for (pid_t helper : {feeder, typist}) {
    if (helper <= 0) continue;
    kill(helper, SIGTERM);
    int st;
    WaitFor(helper, st);
  }
  if (end) end->passedOn = group.PassedOn();
  group.Finished();
  return result;
}

}  // namespace dos
