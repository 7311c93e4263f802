// Starting one host process for DOS program execution: fork and execve, the
// child's standard handles, its working directory, its environment, and the
// DOS termination word when it ends. Never goes through a host shell.
#pragma once
#include <string>
#include <vector>
#include "dos/types.h"

namespace dos {

struct HostSpawnRequest {
  std::string program;            // host path of the program file
  std::vector<std::string> argv;  // argv[0] included
  std::vector<std::string> env;   // NAME=value entries
  std::string tail;               // exact DOS command tail, passed in DOSTAIL
  std::string cwd;                // host working directory ("" = unchanged)
  int stdFds[3] = {0, 1, 2};      // host fds that become the child's 0, 1, 2 (-1 = the null device)
  std::vector<int> closeFds;      // host fds the child must not inherit
  std::string stdinPrefix;        // bytes the child reads before the rest of its stdin
  bool hostTool = false;          // never the terminal's foreground (child_group.h)
  // Non-empty: the child runs in a session of its own whose controlling
  // terminal is a pseudo-terminal held here, and each time it turns echo off
  // there (asks for a password) this line is typed, followed by Enter: the
  // first three times; later questions get an empty line, and a child that
  // asks more than eight times is killed. Its standard handles stay as given.
  std::string terminalAnswer;
};

// How the child ended, beyond its termination word.
struct SpawnEnd {
  int signal = 0;    // the signal that ended it (0: it exited)
  int passedOn = 0;  // SIGINT when this program passed one on to it (0: none)
};

// Runs the request to its end, in a process group of its own while this
// program has the terminal or has none (child_group.h). Returns 0 and the
// termination word (type in the high byte: 0 normal, 1 Ctrl-Break; exit code
// in the low byte), with how it ended in end when given, or the DOS error
// code why the program could not be started.
u16 SpawnHost(const HostSpawnRequest& request, u16& termWord, SpawnEnd* end = nullptr);

// DOS error for an errno of a failed start (2, 3, 5, 8, 11 ...).
u16 DosErrorFromErrno(int err);

}  // namespace dos
