#include "dos/pc/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include "dos/fatal_signals.h"
#include "dos/pc/breaks.h"

namespace dos::pc {
namespace {

struct termios g_saved;
volatile sig_atomic_t g_raw = 0;
volatile sig_atomic_t g_resumeRaw = 0;  // raw mode to take again after a stop
bool g_hooksInstalled = false;

// Raw mode from the saved settings: no line editing, no echo, no flow
// control or CR/LF translation, one byte at a time.
void TakeRawMode() {
  struct termios raw = g_saved;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_iflag &= ~(ICRNL | INLCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(0, TCSANOW, &raw) == 0) g_raw = 1;
}

void OnStop(int) {
  g_resumeRaw = g_raw;
  RestoreTerminalMode();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
}

void OnContinue(int) {
  signal(SIGTSTP, OnStop);
  if (g_resumeRaw && isatty(0)) {
    g_resumeRaw = 0;
    TakeRawMode();
  }
}

void HookIfDefault(int sig, void (*fn)(int)) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
    struct sigaction sa{};
    sa.sa_handler = fn;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

void InstallHooks() {
  if (g_hooksInstalled) return;
  g_hooksInstalled = true;
  std::atexit([] { RestoreTerminalMode(); });
  // Fatal signals restore the terminal, then take their default course.
  AddSignalCleanup(&RestoreTerminalMode);
  HookIfDefault(SIGTSTP, OnStop);
  HookIfDefault(SIGCONT, OnContinue);
}

}  // namespace

bool StdinIsTerminal() { return isatty(0) == 1; }
bool StdoutIsTerminal() {
  // The program's own descriptor 1 is never replaced (redirection for a
  // child happens in the child), so the answer holds for the whole run.
  static const bool terminal = isatty(1) == 1;
  return terminal;
}

void EnterRawMode() {
  if (g_raw || !StdinIsTerminal()) return;
  if (tcgetattr(0, &g_saved) != 0) return;
  InstallHooks();
  TakeRawMode();
}

void RestoreTerminalMode() {
  if (!g_raw) return;
  tcsetattr(0, TCSANOW, &g_saved);
  g_raw = 0;
}

int ReadInput(int timeoutMs, std::string& out, size_t max) {
  // SIGINT is blocked from the check of the break flag until ppoll waits,
  // so a Ctrl-C that arrives in between still wakes the wait.
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGINT);
  sigprocmask(SIG_BLOCK, &block, &old);
  if (BreakPending()) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return -1;
  }
  struct pollfd p{0, POLLIN, 0};
  struct timespec ts{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  int r = ppoll(&p, 1, timeoutMs < 0 ? nullptr : &ts, &old);
  int savedErrno = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  if (r < 0) return savedErrno == EINTR ? -1 : -2;
  if (r == 0) return 0;
  char buf[64];
  if (max > sizeof buf) max = sizeof buf;
  ssize_t n = read(0, buf, max);
  if (n < 0) return errno == EINTR ? -1 : -2;
  if (n == 0) return -2;
  out.append(buf, size_t(n));
  return 1;
}

void WriteTerminal(std::string_view bytes) {
  std::fflush(stdout);
  while (!bytes.empty()) {
    ssize_t n = write(1, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(size_t(n));
  }
}

}  // namespace dos::pc
