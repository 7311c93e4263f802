#include "live_devex.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "tests/support/program_run.h"

#ifndef DEVEX_PATH
#error "DEVEX_PATH must name the devex program"
#endif

namespace vextest {

namespace {

// What both kinds of start share: D: and TMPDIR in the tree, no DOS session
// inherited, the ending signals at their defaults.
testsupport::ProgramRun DevexRun(const std::string& tree, const std::vector<std::string>& args,
                                 const std::vector<std::string>& env) {
  testsupport::ProgramRun run;
  run.program = DEVEX_PATH;
  run.args = args;
  run.dieWithTest = true;
  run.noCoreFile = true;  // SIGQUIT would leave a core file
  run.ownSession = true;
  run.dir = tree;
  run.unset = {"DOSMACHINE", "DOSKEYS", "DOSTAIL", "DOSSESSION"};
  run.set = {"DOSDRIVES=D=" + tree, "TMPDIR=" + tree + "/tmp"};
  run.set.insert(run.set.end(), env.begin(), env.end());
  run.defaultSignals = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
  return run;
}

}  // namespace

bool LiveDevex::Start(const std::string& tree, const std::vector<std::string>& args, bool terminal,
                      const std::vector<std::string>& env) {
  signal(SIGPIPE, SIG_IGN);
  mkdir((tree + "/tmp").c_str(), 0700);
  testsupport::ProgramRun run = DevexRun(tree, args, env);
  if (terminal) {
    struct winsize size = {40, 100, 0, 0};
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return false;
    run.terminal = ptsname(master);  // its controlling terminal
    run.closeInChild = {master, slave};
    pid = testsupport::Start(run);
    close(slave);
    if (pid < 0) return false;
    input = output = master;
    return true;
  }
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return false;
  // No controlling terminal to show the screen on.
  run.inFd = in[0];
  run.outFd = run.errFd = out[1];
  run.closeInChild = {in[1], out[0]};
  pid = testsupport::Start(run);
  if (pid < 0) return false;
  close(in[0]);
  close(out[1]);
  input = in[1];
  output = out[0];
  return true;
}

bool LiveDevex::WaitFor(const std::string& text) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find(text) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    struct pollfd p = {output, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = read(output, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

void LiveDevex::Type(const std::string& keys) {
  for (char c : keys) {
    ssize_t n = write(input, &c, 1);
    (void)n;
    usleep(20000);
  }
}

void LiveDevex::Close() {
  if (input >= 0) close(input);
  if (output >= 0 && output != input) close(output);
  input = output = -1;
}

int LiveDevex::Wait() {
  if (output >= 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(output, buf, sizeof buf)) > 0) seen.append(buf, static_cast<std::size_t>(n));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
  return status;
}

LiveDevex::~LiveDevex() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  Close();
}

}  // namespace vextest
