#include "tests/unpackers/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/program_run.h"

namespace {

long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

}  // namespace

PtyRun::~PtyRun() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyRun::Start(const StandInTree& t, const std::vector<std::string>& words,
                   const std::map<std::string, std::string>& env) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
  std::string slave = ptsname(master_);
  std::map<std::string, std::string> all = {{"DOSDRIVES", "D=" + t.root_}, {"PATH", "/usr/bin:/bin"}};
  for (const auto& [k, v] : env) all[k] = v;
  std::string qx = t.Host("bin/qx"), work = t.Host("work");
  testsupport::ProgramRun run;
  run.program = qx;
  run.args = words;
  run.ownSession = true;
  // As for a user at a terminal, also when the tests run as a background job.
  run.defaultSignals = {SIGINT, SIGQUIT};
  run.terminal = slave;
  run.closeInChild = {master_};
  run.dir = work;
  run.unset = {"DOSKEYS", "DOSKEYSPID", "DOSTAIL", "TMPDIR"};
  for (const auto& [k, v] : all) run.set.push_back(k + "=" + v);
  pid_ = testsupport::Start(run);
  return pid_ > 0;
}

bool PtyRun::Drain(int ms) {
  pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return true;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  out_.append(buf, static_cast<std::size_t>(n));
  return true;
}

bool PtyRun::WaitFor(const std::string& text, int seconds) {
  for (long until = NowMs() + seconds * 1000L; out_.find(text) == std::string::npos;)
    if (NowMs() > until || !Drain(50)) return out_.find(text) != std::string::npos;
  return true;
}

void PtyRun::Type(const std::string& keys) {
  ssize_t n = write(master_, keys.data(), keys.size());
  (void)n;
}

int PtyRun::End(int seconds) {
  int status = 0;
  for (long until = NowMs() + seconds * 1000L; NowMs() <= until;) {
    bool open = Drain(20);
    if (waitpid(pid_, &status, open ? WNOHANG : 0) == pid_) {
      ended_ = true;
      return status;
    }
  }
  return -1;
}

bool PtyRun::Released(int seconds) {
  for (long until = NowMs() + seconds * 1000L; NowMs() <= until;)
    if (!Drain(50)) return true;
  return false;
}
