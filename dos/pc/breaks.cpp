// Ctrl-C / Ctrl-Break: SIGINT only marks the break; the program's INT 23h
// (or 1Bh) handler runs at the next safe point, as DOS checks for Ctrl-C
// only inside its own calls. Three unanswered SIGINTs end the program at
// once, so a program that never reaches a safe point can still be stopped.
#include "dos/pc/breaks.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include "dos/files/critical.h"
#include "dos/files/terminate.h"
#include "dos/pc/terminal.h"
#include "dos/session/fatal_signals.h"

namespace dos::pc {
namespace {

volatile sig_atomic_t g_pendingVector = 0;
volatile sig_atomic_t g_unanswered = 0;
InterruptHandler g_ctrlC = nullptr;
InterruptHandler g_ctrlBreak = nullptr;
CriticalHandler g_critical = nullptr;
bool g_signalInstalled = false;
bool g_endByBreak = false;

void OnSigint(int) {
  if (g_unanswered >= 2) {
    RestoreTerminalMode();
    RunSignalCleanups();
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
    return;
  }
  g_unanswered = g_unanswered + 1;
  if (g_pendingVector == 0) g_pendingVector = 0x23;
}

// After the exit actions: end by SIGINT so the parent sees termination
// type 1 (ended by Ctrl-Break), as DOS reports it.
void EndBySignalAtExit() {
  if (!g_endByBreak) return;
  std::fflush(nullptr);
  RestoreTerminalMode();
  RunSignalCleanups();
  signal(SIGINT, SIG_DFL);
  raise(SIGINT);
}

// DOS's own INT 23h: end the program. Exit code 255 only shows where the
// SIGINT at the end cannot be raised (a Ctrl-C during a running exit).
void DefaultBreakAction() {
  if (g_endByBreak) return;  // already on the way out
  g_endByBreak = true;
  Terminate(0xFF);
}

CriticalAnswer CriticalAdapter(u8 drive, u16 errorCode, bool isWrite) {
  if (!g_critical) return CriticalAnswer::kFail;
  CriticalErrorInfo info;
  info.drive = drive;
  info.isWrite = isWrite;
  info.errorCode = errorCode >= 19 ? u8(errorCode - 19) : 0x0C;
  return static_cast<CriticalAnswer>(g_critical(info));
}

}  // namespace

// Internal: called by every keyboard and screen service.
void EnsureBreakSignal() {
  if (g_signalInstalled) return;
  g_signalInstalled = true;
  // A program started with SIGINT ignored (a background job) keeps it so.
  struct sigaction old;
  if (sigaction(SIGINT, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  std::atexit(EndBySignalAtExit);
  struct sigaction sa {};
  sa.sa_handler = OnSigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked keyboard read wakes up
  sigaction(SIGINT, &sa, nullptr);
}

InterruptHandler SetInterruptHandler(u8 vector, InterruptHandler handler) {
  InterruptHandler* slot = vector == 0x23 ? &g_ctrlC : vector == 0x1B ? &g_ctrlBreak : nullptr;
  if (!slot) return nullptr;
  EnsureBreakSignal();
  InterruptHandler old = *slot;
  *slot = handler;
  return old;
}

InterruptHandler GetInterruptHandler(u8 vector) {
  return vector == 0x23 ? g_ctrlC : vector == 0x1B ? g_ctrlBreak : nullptr;
}

void RaiseBreak(u8 vector) {
  EnsureBreakSignal();
  if (g_pendingVector == 0) g_pendingVector = vector == 0x1B ? 0x1B : 0x23;
}

bool BreakPending() { return g_pendingVector != 0; }

void DiscardBreak() {
  g_pendingVector = 0;
  g_unanswered = 0;
}

void CheckBreak() {
  int vector = g_pendingVector;
  if (vector == 0) return;
  DiscardBreak();
  // Ctrl-Break goes to INT 1Bh; without a handler there, DOS turns it into
  // a Ctrl-C and asks INT 23h.
  if (vector == 0x1B && g_ctrlBreak) {
    g_ctrlBreak();
    return;
  }
  if (g_ctrlC) {
    g_ctrlC();
    return;
  }
  DefaultBreakAction();
}

CriticalHandler SetCriticalHandler(CriticalHandler handler) {
  CriticalHandler old = g_critical;
  g_critical = handler;
  SetCriticalErrorHandler(handler ? &CriticalAdapter : nullptr);
  return old;
}

CriticalAction RaiseCriticalError(const CriticalErrorInfo& info) {
  CriticalAnswer a = dos::RaiseCriticalError(info.drive, u16(19 + info.errorCode), info.isWrite);
  return static_cast<CriticalAction>(a);
}

}  // namespace dos::pc
