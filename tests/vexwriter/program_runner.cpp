#include "devex_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#ifndef DEVEX_PATH
#error "DEVEX_PATH must name the devex program"
#endif

namespace devexrun {

Result Run(const std::string& dir, const std::vector<std::string>& args, const std::string& keys) {
  const std::string keysFile = dir + "/keys.in";
  const std::string outFile = dir + "/devex.out";
  {
    std::ofstream k(keysFile, std::ios::binary);
    k << keys;
  }
  pid_t pid = fork();
  if (pid == 0) {
    int in = open(keysFile.c_str(), O_RDONLY);
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    unsetenv("DOSTAIL");
    unsetenv("DOSMACHINE");
    unsetenv("DOSDRIVES");
    std::vector<char*> argv{const_cast<char*>(DEVEX_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(DEVEX_PATH, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Result r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  std::ifstream f(outFile, std::ios::binary);
  r.output.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  unlink(keysFile.c_str());
  unlink(outFile.c_str());
  return r;
}

int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

}  // namespace devexrun
