// Starts devex and talks to it while it runs: through pipes, or on a
// pseudo-terminal (then it is a session leader with that terminal as its
// own, as under a terminal window). D: is the tree, the working directory
// is the tree, TMPDIR is the tree's tmp/ (so its session directory can be
// looked for), and no DOS session is inherited.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace vextest {

struct LiveDevex {
  pid_t pid = -1;
  int input = -1;   // what devex reads (the pty master on a terminal)
  int output = -1;  // what it writes (the same master on a terminal)
  std::string seen;

  bool Start(const std::string& tree, const std::vector<std::string>& args, bool terminal,
             const std::vector<std::string>& env = {});
  // Reads until the output holds text (false after 10 s or at its end).
  bool WaitFor(const std::string& text);
  void Type(const std::string& keys);
  // Closes our side (on a terminal: hangs it up).
  void Close();
  // The wait status once devex has ended (reading what it still writes).
  int Wait();
  ~LiveDevex();
};

}  // namespace vextest
