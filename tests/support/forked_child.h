// Runs a piece of a test in a child process, for what ends a process: a
// signal, a fatal fault, a call that does not return. The parent sees how
// the child ended.
#pragma once
#include <functional>

struct ChildEnd {
  bool exited = false;  // ended by exit: code holds its exit code
  int code = -1;
  int signal = 0;  // ended by this signal
};

// Runs body in a forked child (no core file) and waits for it; a body that
// returns ends the child with exit code 0.
ChildEnd RunInChild(const std::function<void()>& body);
