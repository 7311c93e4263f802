// Children in process groups of their own: the terminal handed over and back,
// key signals passed on, a running child ended before the parent by a kill.
#include "dos/exec/child_group.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <initializer_list>

#include "dos/session/fatal_signals.h"

namespace dos {

namespace {

// The controlling terminal, opened once (-1: none).
int g_tty = -2;
// The child running now, whether it leads a group of its own, and whether
// it has the terminal: read by the signal handlers.
volatile pid_t g_running = 0;
volatile sig_atomic_t g_ownGroup = 0;
volatile sig_atomic_t g_handed = 0;
volatile sig_atomic_t g_passedOn = 0;

int Terminal() {
  if (g_tty == -2) {
    g_tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (g_tty >= 0 && isatty(g_tty) != 1) {
      close(g_tty);
      g_tty = -1;
    }
    if (g_tty < 0) g_tty = -1;
  }
  return g_tty;
}

// Makes group the terminal's foreground; SIGTTOU is held off, since the
// caller may itself be in the background. Async-signal-safe.
void Foreground(pid_t group) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  tcsetpgrp(g_tty, group);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void TakeTerminalBack() {
  if (!g_handed) return;
  g_handed = 0;
  Foreground(getpgrp());
}

// A child that makes a session of its own has no group of its own for a
// moment after the fork: then the signal goes to the child alone.
// Async-signal-safe.
void SendToChild(int sig) {
  pid_t p = g_running;
  if (p <= 0) return;
  int saved = errno;
  if (kill(g_ownGroup ? -p : p, sig) != 0 && g_ownGroup && errno == ESRCH) kill(p, sig);
  errno = saved;
}

// SIGINT while the child runs: the child's.
void ForwardKeySignal(int sig) {
  g_passedOn = sig;
  SendToChild(sig);
}

// The kill signal that ends this program ends the child first.
void EndRunningChild(int sig) {
  pid_t p = g_running;
  if (p <= 0) return;
  bool passOn = sig == SIGTERM || sig == SIGHUP || sig == SIGQUIT || sig == SIGINT;
  SendToChild(passOn ? sig : SIGTERM);
  SendToChild(SIGCONT);
  struct timespec tick {
    0, 10 * 1000 * 1000
  };
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    int status;
    pid_t r = waitpid(p, &status, WNOHANG);
    gone = r == p || (r < 0 && errno != EINTR);
    if (!gone) nanosleep(&tick, nullptr);
  }
  if (!gone) {
    SendToChild(SIGKILL);
    int status;
    while (waitpid(p, &status, 0) < 0 && errno == EINTR) {
    }
  }
  g_running = 0;
  TakeTerminalBack();
}

void HoldSignals(sigset_t& saved) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, sig);
  sigprocmask(SIG_BLOCK, &set, &saved);
}

}  // namespace

void ChildGroup::Prepare(bool noTerminal, bool newSession) {
  int tty = Terminal();
  noTerminal_ = noTerminal || newSession;
  newSession_ = newSession;
  handOver_ = !noTerminal_ && tty >= 0 && tcgetpgrp(tty) == getpgrp();
  ownGroup_ = noTerminal_ || tty < 0 || handOver_;
  g_passedOn = 0;
  SetChildEnder(&EndRunningChild);
  sigaction(SIGINT, nullptr, &savedInt_);
  struct sigaction quit;
  sigaction(SIGQUIT, nullptr, &quit);
  intIgnored_ = savedInt_.sa_handler == SIG_IGN;
  quitIgnored_ = quit.sa_handler == SIG_IGN;
  HoldSignals(savedMask_);
  held_ = true;
}

void ChildGroup::EnterInChild() const {
  if (newSession_) {
    setsid();
    return;
  }
  if (!ownGroup_) return;
  setpgid(0, 0);
  if (handOver_) Foreground(getpid());
}

void ChildGroup::Started(pid_t pid) {
  if (pid > 0) {
    pid_ = pid;
    // A session leader must not lead a group before it makes its session.
    if (ownGroup_ && !newSession_) setpgid(pid, pid);
    g_ownGroup = ownGroup_;
    g_running = pid;
    if (handOver_) {
      Foreground(pid);
      g_handed = 1;
    }
    struct sigaction forward {};
    forward.sa_handler = ForwardKeySignal;
    sigemptyset(&forward.sa_mask);
    if (!intIgnored_) sigaction(SIGINT, &forward, nullptr);
  }
  if (held_) sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  held_ = false;
}

void ChildGroup::Join(pid_t pid) const {
  if (ownGroup_ && !newSession_ && pid_ > 0) setpgid(pid, pid_);
}

int ChildGroup::Wait() {
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid_, &status, WUNTRACED);
    if (r < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (!WIFSTOPPED(status)) return status;
    // Stopped: stop here the same way, so that the job is seen stopped;
    // once continued, continue the child.
    int sig = WSTOPSIG(status);
    if (noTerminal_ && (sig == SIGTTIN || sig == SIGTTOU)) {
      SendToChild(SIGKILL);  // a tool that wants the terminal waits for nobody
      continue;
    }
    TakeTerminalBack();
    struct sigaction now;
    sigaction(sig, nullptr, &now);
    raise(sig == SIGSTOP || now.sa_handler == SIG_IGN ? SIGSTOP : sig);
    if (handOver_ && tcgetpgrp(g_tty) == getpgrp()) {
      Foreground(pid_);
      g_handed = 1;
    } else if (sig == SIGTTIN || sig == SIGTTOU) {
      struct timespec pause {
        0, 100 * 1000 * 1000
      };  // no stop here (an orphaned group): not in a busy loop
      nanosleep(&pause, nullptr);
    }
    SendToChild(SIGCONT);
  }
}

int ChildGroup::PassedOn() const { return g_passedOn; }

void ChildGroup::Finished() {
  sigset_t saved;
  HoldSignals(saved);
  g_running = 0;
  TakeTerminalBack();
  if (pid_ > 0) {
    if (!intIgnored_) sigaction(SIGINT, &savedInt_, nullptr);
  }
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  pid_ = 0;
}

}  // namespace dos
