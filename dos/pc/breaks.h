// Ctrl-C, Ctrl-Break and critical errors: the program-installed handlers
// for INT 23h, INT 1Bh and INT 24h.
//
// SIGINT (Ctrl-C on the terminal) and a 03h byte in a keyboard script only
// set a flag; the action runs at the next safe point on the program's side:
// a keyboard poll or read, a screen call, console output or CheckBreak(). A
// blocked keyboard read is woken. The action is the handler installed for
// INT 23h; when there is none, the program ends as DOS ends it after
// Ctrl-C: its exit actions and its signal clean-up (fatal_signals.h) run and
// the parent sees termination type 1 (the process ends by SIGINT). The third
// SIGINT that no safe point has answered ends the program at once (after the
// signal clean-up). A program started with SIGINT ignored keeps it ignored.
// SIGINT is taken over only once the program uses the keyboard, the screen
// or a break handler; before that it ends the program by SIGINT after the
// signal clean-up.
#pragma once
#include "dos/types.h"

namespace dos::pc {

using InterruptHandler = void (*)();

// Installs `handler` for vector 23h (Ctrl-C) or 1Bh (Ctrl-Break); nullptr
// restores the default. Returns the previous handler. Other vectors: no-op.
InterruptHandler SetInterruptHandler(u8 vector, InterruptHandler handler);
InterruptHandler GetInterruptHandler(u8 vector);

// Runs a pending Ctrl-C or Ctrl-Break now (a DOS break check). Cheap, and
// without effect in a program that never used the keyboard, the screen or
// a break handler (SIGINT keeps its default there).
void CheckBreak();
// True while a Ctrl-C waits for the next safe point.
bool BreakPending();
// Forgets a pending Ctrl-C (e.g. one that was meant for a child).
void DiscardBreak();
// Marks a Ctrl-C (23h) or Ctrl-Break (1Bh) as pending, as the signal does.
void RaiseBreak(u8 vector);

// Critical error (INT 24h): what DOS tells the handler and what it answers.
struct CriticalErrorInfo {
  u8 drive = 0;  // 0 = A
  bool isWrite = false;
  u8 errorCode = 0;  // low byte of DI: 0 write protect, 2 not ready ...
  bool isDevice = false;
};
enum CriticalAction : u8 {
  kCriticalIgnore = 0,
  kCriticalRetry = 1,
  kCriticalAbort = 2,
  kCriticalFail = 3,
};
using CriticalHandler = CriticalAction (*)(const CriticalErrorInfo& info);

// Installs the program's INT 24h handler (nullptr = DOS default: fail).
CriticalHandler SetCriticalHandler(CriticalHandler handler);
// Called by the DOS layer on a critical error: the installed handler's
// answer, or kCriticalFail without one.
CriticalAction RaiseCriticalError(const CriticalErrorInfo& info);

}  // namespace dos::pc
