#include "program_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testrun {

Result Run(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
           const std::string& keys, const std::vector<std::string>& environment) {
  const std::string keysFile = dir + "/keys.in";
  const std::string outFile = dir + "/program.out";
  {
    std::ofstream k(keysFile, std::ios::binary);
    k << keys;
  }
  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // no controlling terminal: a program's screen output stays off the tester's terminal
    int in = open(keysFile.c_str(), O_RDONLY);
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    for (const char* name : {"DOSTAIL", "DOSMACHINE", "DOSDRIVES", "VEXWRITE_PASSWORD"}) unsetenv(name);
    for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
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

}  // namespace testrun
