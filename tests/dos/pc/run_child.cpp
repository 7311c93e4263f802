// Test programs run as children with scripted standard input.
#include "run_child.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/support/program_run.h"

bool Child::Start(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int pin[2], pout[2], perr[2];
  if (pipe(pin) || pipe(pout) || pipe(perr)) return false;
  signal(SIGPIPE, SIG_IGN);
  testsupport::ProgramRun run;
  run.program = path;
  run.args = args;
  run.ownSession = true;  // no controlling terminal: the keys are the script on standard input
  if (ignoreSigint) run.ignoredSignals = {SIGINT};
  run.inFd = pin[0];
  run.outFd = pout[1];
  run.errFd = perr[1];
  run.closeInChild = {pin[1], pout[0], perr[0]};
  run.unset = {"DOSMACHINE", "DOSKEYS"};
  run.pidVariable = "DOSKEYSPID";
  run.set = env;
  pid = testsupport::Start(run);
  if (pid < 0) return false;
  close(pin[0]);
  close(pout[1]);
  close(perr[1]);
  in = pin[1];
  out = pout[0];
  err = perr[0];
  return true;
}

void Child::Write(const std::string& bytes) {
  ssize_t n = write(in, bytes.data(), bytes.size());
  (void)n;
}

void Child::CloseInput() {
  if (in >= 0) close(in);
  in = -1;
}

bool ReadUntil(int fd, std::string& output, const std::string& text) {
  for (int waited = 0; output.find(text) == std::string::npos;) {
    struct pollfd p {
      fd, POLLIN, 0
    };
    int r = poll(&p, 1, 100);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) {
      if ((waited += 100) > 10000) return false;
      continue;
    }
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return output.find(text) != std::string::npos;
    output.append(buf, size_t(n));
  }
  return true;
}

bool Child::WaitFor(const std::string& text) { return ReadUntil(out, output, text); }

int Child::Finish() {
  CloseInput();
  char buf[256];
  ssize_t n;
  while ((n = read(out, buf, sizeof buf)) > 0) output.append(buf, size_t(n));
  while ((n = read(err, buf, sizeof buf)) > 0) errors.append(buf, size_t(n));
  close(out);
  close(err);
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}
