// Clean-up on the signals that end a process from outside (SIGTERM, SIGHUP,
// SIGQUIT) and on the fatal faults (SIGABRT, SIGSEGV, SIGBUS, SIGFPE).
//
// A program registers small actions (remove a session file, a partial output
// file, put the terminal back); when one of these signals arrives, each action
// runs once, the latest slot first, and the signal then takes its default
// course, so the parent still sees "killed by SIGTERM". A signal that was
// ignored when the program started (nohup, a background job) stays ignored.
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

}  // namespace dos
