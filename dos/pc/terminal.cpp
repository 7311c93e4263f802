// The terminal: where keys and the screen go, raw mode and its return on
// every way out, stop and continue, reads with a time-out.
#include "dos/pc/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "dos/pc/breaks.h"
#include "dos/session/fatal_signals.h"

namespace dos::pc {
namespace {

struct termios g_saved;
volatile sig_atomic_t g_keyFd = -1;       // where keys are read; -1 until decided
volatile sig_atomic_t g_keyTerminal = 0;  // g_keyFd is a terminal
std::string g_scriptName;                 // DOSKEYS: "-" or a file; empty: none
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
  if (tcsetattr(g_keyFd, TCSANOW, &raw) == 0) g_raw = 1;
}

void OnStop(int) {
  g_resumeRaw = g_raw;
  RestoreTerminalMode();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
}

void OnContinue(int) {
  signal(SIGTSTP, OnStop);
  if (g_resumeRaw && g_keyTerminal) {
    g_resumeRaw = 0;
    TakeRawMode();
  }
}

void HookIfDefault(int sig, void (*fn)(int)) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
    struct sigaction sa {};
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

// The key source, once: a named script, standard input when it is a
// terminal, the controlling terminal, or a script on standard input.
void DecideKeySource() {
  if (g_keyFd >= 0) return;
  if (!g_scriptName.empty() && g_scriptName != "-") {
    int fd = open(g_scriptName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::string text = "DOSKEYS: cannot read \"" + g_scriptName + "\", no keys\n";
      ssize_t ignored = write(2, text.data(), text.size());
      (void)ignored;
      fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    g_keyFd = fd;
    return;
  }
  if (!g_scriptName.empty() || isatty(0) == 1) {
    g_keyFd = 0;
    g_keyTerminal = g_scriptName.empty();
    return;
  }
  int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty >= 0 && isatty(tty) == 1) {
    g_keyFd = tty;
    g_keyTerminal = 1;
    return;
  }
  if (tty >= 0) close(tty);
  g_keyFd = 0;
}

}  // namespace

void UseKeyScript(const std::string& name) {
  if (g_keyFd < 0) g_scriptName = name;
}

bool KeysFromTerminal() {
  DecideKeySource();
  return g_keyTerminal != 0;
}
bool StdoutIsTerminal() {
  // The program's own descriptor 1 is never replaced (redirection for a
  // child happens in the child), so the answer holds for the whole run.
  static const bool terminal = isatty(1) == 1;
  return terminal;
}

void EnterRawMode() {
  if (g_raw || !KeysFromTerminal()) return;
  if (tcgetattr(g_keyFd, &g_saved) != 0) return;
  InstallHooks();
  TakeRawMode();
}

void RestoreTerminalMode() {
  if (!g_raw) return;
  tcsetattr(g_keyFd, TCSANOW, &g_saved);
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
  DecideKeySource();
  struct pollfd p {
    g_keyFd, POLLIN, 0
  };
  struct timespec ts {
    timeoutMs / 1000, (timeoutMs % 1000) * 1000000L
  };
  int r = ppoll(&p, 1, timeoutMs < 0 ? nullptr : &ts, &old);
  int savedErrno = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  if (r < 0) return savedErrno == EINTR ? -1 : -2;
  if (r == 0) return 0;
  char buf[64];
  if (max > sizeof buf) max = sizeof buf;
  ssize_t n = read(g_keyFd, buf, max);
  if (n < 0) return errno == EINTR ? -1 : -2;
  if (n == 0) return -2;
  out.append(buf, size_t(n));
  return 1;
}

namespace {
void WriteAllTo(int fd, std::string_view bytes) {
  std::fflush(stdout);
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(size_t(n));
  }
}

int ScreenFd() {
  static const int fd = [] {
    if (StdoutIsTerminal()) return 1;
    return open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }();
  return fd;
}
}  // namespace

void WriteTerminal(std::string_view bytes) { WriteAllTo(1, bytes); }

bool ScreenIsTerminal() { return ScreenFd() >= 0; }

bool StdoutNewlineReturns() {
  static const bool returns = [] {
    struct termios t;
    return StdoutIsTerminal() && tcgetattr(1, &t) == 0 && (t.c_oflag & OPOST) && (t.c_oflag & ONLCR);
  }();
  return returns;
}

void WriteScreen(std::string_view bytes) {
  if (ScreenFd() >= 0) WriteAllTo(ScreenFd(), bytes);
}

void ScreenTerminalSize(int& rows, int& columns) {
  rows = 25;
  columns = 80;
  struct winsize size {};
  if (ScreenFd() >= 0 && ioctl(ScreenFd(), TIOCGWINSZ, &size) == 0 && size.ws_row && size.ws_col) {
    rows = size.ws_row;
    columns = size.ws_col;
  }
}

}  // namespace dos::pc
