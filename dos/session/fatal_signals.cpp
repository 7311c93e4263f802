// Clean-up actions run when a kill signal or a fatal fault ends the program.
#include "dos/session/fatal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace dos {
namespace {

constexpr int kMaxActions = 16;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE};

std::atomic<SignalCleanup> g_actions[kMaxActions];
std::atomic<ChildEnder> g_childEnder{nullptr};
volatile pid_t g_owner = 0;
bool g_installed = false;

void RunActions() {
  for (int i = kMaxActions - 1; i >= 0; --i) {
    SignalCleanup a = g_actions[i].exchange(nullptr);
    if (a) a();
  }
}

[[noreturn]] void DieBy(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // only if the signal did not end the process
}

void OnFatalSignal(int sig) {
  if (getpid() == g_owner) {
    if (ChildEnder end = g_childEnder.load()) end(sig);
    RunActions();
  }
  DieBy(sig);
}

void InstallHandlers() {
  if (g_installed) return;
  g_installed = true;
  g_owner = getpid();
  for (int sig : kSignals) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    // Ctrl-C already answered by the program (pc/breaks.h) stays its own.
    if (sig == SIGINT && old.sa_handler != SIG_DFL) continue;
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigfillset(&sa.sa_mask);  // one clean-up at a time
    sa.sa_flags = SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

bool AddSignalCleanup(SignalCleanup action) {
  InstallHandlers();
  for (auto& slot : g_actions)
    if (slot.load() == action) return true;
  for (auto& slot : g_actions) {
    SignalCleanup expected = nullptr;
    if (slot.compare_exchange_strong(expected, action)) return true;
  }
  return false;
}

void RemoveSignalCleanup(SignalCleanup action) {
  for (auto& slot : g_actions) {
    SignalCleanup expected = action;
    slot.compare_exchange_strong(expected, nullptr);
  }
}

void RunSignalCleanups() {
  if (g_installed && getpid() == g_owner) RunActions();
}

void EndBySignal(int sig) {
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  RunSignalCleanups();
  DieBy(sig);
}

void SetChildEnder(ChildEnder ender) {
  InstallHandlers();
  g_childEnder.store(ender);
}

}  // namespace dos
