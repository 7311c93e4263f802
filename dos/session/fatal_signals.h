// Clean-up on the signals that end a process from outside (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, and SIGPIPE: output into a pipe whose reader is gone, as
// after `| head`) and on the fatal faults (SIGABRT, SIGSEGV, SIGBUS, SIGFPE).
//
// A program registers small actions (remove a session file, a partial output
// file, put the terminal back); when one of these signals arrives, a child
// still running is ended first (child_group.h), then each action runs once,
// the latest slot first, and the signal takes its default course, so the
// parent still sees "killed by SIGTERM". A signal that was ignored when the
// program started (nohup, a background job) stays ignored. SIGINT is taken
// only while it has its default action: a program that answers Ctrl-C
// itself (pc/breaks.h) runs the actions through RunSignalCleanups when it
// ends by it.
//
// Actions run inside the signal handler: they must be async-signal-safe
// (unlink, rmdir, close, tcsetattr on data prepared beforehand; no allocation,
// no stdio). They run only in the process that registered them, never in a
// child between fork and exec.
#pragma once

namespace dos {

using SignalCleanup = void (*)();

// Registers an action (at most 16; further ones are ignored and false is
// returned). Installs the handlers on first use.
bool AddSignalCleanup(SignalCleanup action);

// Takes an action out again (after the file it removes is gone or kept).
void RemoveSignalCleanup(SignalCleanup action);

// Runs every registered action now, once (async-signal-safe): for a
// program about to end by a signal on its own.
void RunSignalCleanups();

// Ends the program by sig, as if it had arrived from outside: the actions
// run, then the signal takes its default course.
[[noreturn]] void EndBySignal(int sig);

// What ends the running child before the actions run (child_group.cpp);
// called with the signal that arrived. Async-signal-safe.
using ChildEnder = void (*)(int sig);
void SetChildEnder(ChildEnder ender);

}  // namespace dos
