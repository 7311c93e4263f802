// The process group a child runs in. Every host process a DOS program
// starts (exec_spawn.h) leads a process group of its own, which holds its
// children too, so that the group ends with the program that started it:
//
// - SIGTERM, SIGHUP or SIGQUIT (or a fault) ending the parent is passed to
//   the group first; the parent waits until the child is gone (5 seconds at
//   most, then SIGKILL), and only then runs its signal clean-up and ends by
//   the signal. So a lock or a private directory lives as long as the
//   child that uses it.
// - SIGINT that reaches the parent while the child runs is passed to the
//   group (Ctrl-Break belongs to the child, as under DOS); the parent goes
//   on.
// - The terminal: a parent in the background of its terminal keeps the
//   child in its own group, as a shell's job (the signals above then go to
//   the child alone). A host tool (Prepare's noTerminal) always has a group
//   of its own and never the terminal: Ctrl-C reaches the program that runs
//   it, which passes it on; a tool stopped for reading or setting the
//   terminal is ended. When the parent is in the terminal's foreground, the
//   child's group becomes the foreground while it runs, so it reads keys
//   and gets the terminal's Ctrl-C, Ctrl-\ and Ctrl-Z; the parent takes the
//   terminal back afterwards. A child stopped (Ctrl-Z, or reading the
//   terminal from the background) stops the parent the same way, so the
//   shell sees the job stopped; when the parent is continued it continues
//   the child, in the foreground again if it is there itself.
// - A child given a terminal of its own (Prepare's newSession) leads a
//   session of its own, and its group is the session's; the rest holds the
//   same.
#pragma once
#include <signal.h>
#include <sys/types.h>

namespace dos {

class ChildGroup {
 public:
  // Before the fork: whether the terminal will be handed over. Holds the
  // kill signals off until Started, so none comes between fork and record.
  // newSession (with noTerminal): the child leads a session of its own.
  void Prepare(bool noTerminal = false, bool newSession = false);
  // In the child, between fork and exec (async-signal-safe): its own group
  // (or session), and the terminal's foreground when it is handed over.
  void EnterInChild() const;
  // What SIGINT and SIGQUIT were when the run began (the child inherits
  // an ignored one).
  bool IntIgnored() const { return intIgnored_; }
  bool QuitIgnored() const { return quitIgnored_; }
  // In the parent, after the fork (pid <= 0: the fork failed). Another
  // process of the same run (a feeder) may join the group with Join.
  void Started(pid_t pid);
  void Join(pid_t pid) const;
  // Waits for the child's end (passing stops on as above): its wait status.
  int Wait();
  // SIGINT when one was passed on to the child during the run (0: none).
  int PassedOn() const;
  // The child has ended: the terminal back, the signals as they were.
  void Finished();

 private:
  pid_t pid_ = 0;
  bool ownGroup_ = false, handOver_ = false, noTerminal_ = false, newSession_ = false;
  bool intIgnored_ = false, quitIgnored_ = false;
  bool held_ = false;
  sigset_t savedMask_;
  struct sigaction savedInt_;
};

}  // namespace dos
