#include "live_devex.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#ifndef DEVEX_PATH
#error "DEVEX_PATH must name the devex program"
#endif

namespace vextest {

namespace {

void PrepareChild(const std::string& tree, const std::vector<std::string>& env) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  struct rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT would leave a core file
  if (chdir(tree.c_str()) != 0) _exit(126);
  setenv("DOSDRIVES", ("D=" + tree).c_str(), 1);
  setenv("TMPDIR", (tree + "/tmp").c_str(), 1);
  for (const char* name : {"DOSMACHINE", "DOSKEYS", "DOSTAIL", "DOSSESSION"}) unsetenv(name);
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) signal(sig, SIG_DFL);
}

}  // namespace

bool LiveDevex::Start(const std::string& tree, const std::vector<std::string>& args, bool terminal,
                      const std::vector<std::string>& env) {
  signal(SIGPIPE, SIG_IGN);
  mkdir((tree + "/tmp").c_str(), 0700);
  std::vector<char*> argv{const_cast<char*>(DEVEX_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (terminal) {
    struct winsize size = {40, 100, 0, 0};
    int master = -1;
    pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return false;
    if (pid == 0) {
      PrepareChild(tree, env);
      execv(DEVEX_PATH, argv.data());
      _exit(127);
    }
    input = output = master;
    return true;
  }
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return false;
  pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setsid();  // no controlling terminal to show the screen on
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    PrepareChild(tree, env);
    execv(DEVEX_PATH, argv.data());
    _exit(127);
  }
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
