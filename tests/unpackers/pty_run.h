// qx started in work/ on a pseudo-terminal of its own (its controlling
// terminal and standard handles), as a user runs it: what it writes is
// read back, keys are typed (Ctrl-C included, which the terminal turns into
// SIGINT for its foreground), and its end is waited for with a limit.
#pragma once
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "tests/unpackers/standin_tree.h"

class PtyRun {
 public:
  PtyRun() = default;
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;
  ~PtyRun();  // kills what is left running

  // PATH is /usr/bin:/bin unless env says otherwise. False when no
  // pseudo-terminal could be made.
  bool Start(const StandInTree& t, const std::vector<std::string>& words,
             const std::map<std::string, std::string>& env = {});
  // Reads output until it holds text (true) or seconds pass.
  bool WaitFor(const std::string& text, int seconds = 30);
  void Type(const std::string& keys);
  // qx's wait status once it has ended; -1 when it still runs after seconds.
  int End(int seconds = 30);
  // After End: true once no process holds the terminal any more, so
  // nothing that qx started is still running on it.
  bool Released(int seconds = 10);

  pid_t Pid() const { return pid_; }
  const std::string& Output() const { return out_; }

 private:
  // Reads what is there within ms; false when the terminal has no holder left.
  bool Drain(int ms);

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string out_;
};
