#include "tests/support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace testsupport {

namespace {

std::string TempName(const char* what) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/run" + what + "XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) return "";
  close(fd);
  return pattern;
}

std::string Slurp(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void ReadAll(int fd, std::string& into) {
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) into.append(buf, static_cast<std::size_t>(n));
}

// In the child, between fork and exec: ends with 126 when it cannot set up.
[[noreturn]] void Child(const ProgramRun& run, const std::string& inFile, const std::string& outFile,
                        const std::string& errFile, int pipeOut) {
  if (run.dieWithTest) prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (run.noCoreFile) {
    rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
  }
  if (run.ownSession) setsid();
  for (int sig : run.defaultSignals) signal(sig, SIG_DFL);
  for (int sig : run.ignoredSignals) signal(sig, SIG_IGN);
  int term = run.terminal.empty() ? -1 : open(run.terminal.c_str(), O_RDWR);
  if (!run.terminal.empty() && term < 0) _exit(126);
  int in = run.inFd >= 0      ? run.inFd
           : run.input        ? open(inFile.c_str(), O_RDONLY)
           : term >= 0        ? term
           : run.inheritInput ? 0
                              : open("/dev/null", O_RDONLY);
  int out =
      run.outFd >= 0 ? run.outFd
      : term >= 0    ? term
      : pipeOut >= 0 ? pipeOut
      : run.out == ProgramRun::Out::kInherit
          ? 1
          : open(run.out == ProgramRun::Out::kNull ? "/dev/null" : outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) _exit(126);
  int err = run.errFd >= 0 ? run.errFd : term >= 0 ? term : -1;
  if (err < 0 && run.err == ProgramRun::Err::kWithOut) err = out;
  if (err < 0 && run.err == ProgramRun::Err::kApart) {
    err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0) _exit(126);
  }
  dup2(in, 0);
  dup2(out, 1);
  if (err >= 0) dup2(err, 2);
  for (int fd : run.closeInChild) close(fd);
  for (int fd : {run.inFd, run.outFd, run.errFd, term})
    if (fd > 2) close(fd);
  if (!run.dir.empty() && chdir(run.dir.c_str()) != 0) _exit(126);
  if (run.clearEnv) clearenv();
  for (const std::string& name : run.unset) unsetenv(name.c_str());
  if (!run.pidVariable.empty()) setenv(run.pidVariable.c_str(), std::to_string(getpid()).c_str(), 1);
  for (const std::string& v : run.set) {
    std::size_t eq = v.find('=');
    setenv(v.substr(0, eq).c_str(), eq == std::string::npos ? "" : v.c_str() + eq + 1, 1);
  }
  if (run.fileSizeLimit > 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    rlimit limit = {static_cast<rlim_t>(run.fileSizeLimit), static_cast<rlim_t>(run.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  std::vector<std::string> words{run.program};
  words.insert(words.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  if (run.searchPath) execvp(argv[0], argv.data());
  else execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

ProgramEnd Run(const ProgramRun& run) {
  ProgramEnd end;
  std::vector<std::string> temporary;
  auto place = [&](const std::string& given, const char* what) {
    if (!given.empty()) return given;
    temporary.push_back(TempName(what));
    return temporary.back();
  };
  std::string inFile, outFile, errFile;
  if (run.input) {
    inFile = place(run.inputFile, "in");
    std::ofstream(inFile, std::ios::binary) << *run.input;
  }
  int fds[2] = {-1, -1};
  if (run.out == ProgramRun::Out::kPipe && pipe(fds) != 0) fds[0] = fds[1] = -1;
  if (run.out == ProgramRun::Out::kFile) outFile = place(run.outputFile, "out");
  if (run.err == ProgramRun::Err::kApart) errFile = place(run.errorFile, "err");
  const pid_t pid = fork();
  if (pid == 0) {
    if (fds[0] >= 0) close(fds[0]);
    Child(run, inFile, outFile, errFile, fds[1]);
  }
  if (fds[1] >= 0) close(fds[1]);
  if (fds[0] >= 0) {
    ReadAll(fds[0], end.out);
    close(fds[0]);
  }
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0) {
  }
  std::string piped = std::move(end.out);
  end = EndOf(status);
  end.out = std::move(piped);
  if (pid < 0) end.started = false;
  if (!outFile.empty()) end.out = Slurp(outFile);
  if (!errFile.empty()) end.err = Slurp(errFile);
  for (const std::string& f : temporary)
    if (!f.empty()) unlink(f.c_str());
  return end;
}

int Start(const ProgramRun& run) {
  if (run.input) std::ofstream(run.inputFile, std::ios::binary) << *run.input;
  const pid_t pid = fork();
  if (pid == 0) Child(run, run.inputFile, run.outputFile, run.errorFile, -1);
  return pid;
}

ProgramEnd EndOf(int status) {
  ProgramEnd end;
  if (WIFEXITED(status)) {
    end.exited = true;
    end.code = WEXITSTATUS(status);
    end.started = end.code != 126;
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

}  // namespace testsupport
