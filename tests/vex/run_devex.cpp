#include "run_devex.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#ifndef DEVEX_PATH
#error "DEVEX_PATH must name the devex program"
#endif

namespace vextest {

RunResult RunDevex(const std::string& tree, const std::vector<std::string>& args,
                   const RunOptions& options) {
  std::string keysFile = tree + "/.keys";
  std::string outFile = tree + "/.out";
  {
    std::ofstream k(keysFile, std::ios::binary);
    k << options.keys;
  }
  pid_t pid = fork();
  if (pid == 0) {
    // A test killed for taking too long takes devex with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // No controlling terminal: the keys are the script on standard input, and
    // the screen (comments) is not shown on the terminal the tests run from.
    setsid();
    int in = open(keysFile.c_str(), O_RDONLY);
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    if (chdir((options.workDir.empty() ? tree : options.workDir).c_str()) != 0) _exit(126);
    std::string drives = options.driveSpec.empty() ? "D=" + tree : options.driveSpec;
    setenv("DOSDRIVES", drives.c_str(), 1);
    if (!options.machine.empty()) setenv("DOSMACHINE", options.machine.c_str(), 1);
    else unsetenv("DOSMACHINE");
    unsetenv("DOSTAIL");
    if (!options.waitingKeys.empty()) {
      setenv("DOSKEYS", options.waitingKeys.c_str(), 1);
      setenv("DOSKEYSPID", std::to_string(getpid()).c_str(), 1);  // execv keeps the pid
    }
    if (options.fileSizeLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      struct rlimit limit = {static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(DEVEX_PATH));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(DEVEX_PATH, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  std::ifstream f(outFile, std::ios::binary);
  r.output.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  unlink(keysFile.c_str());
  unlink(outFile.c_str());
  return r;
}

std::string AfterBanner(const std::string& output) {
  std::string::size_type at = output.find("\n\n  Processing archive");
  if (at == std::string::npos) at = output.find("\n\nUsage:");
  return at == std::string::npos ? output : output.substr(at);
}

}  // namespace vextest
