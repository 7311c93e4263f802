// The recorder: a fake outside unpacker for QX's end-to-end tests, a host
// program (not one of the stand-in unpackers) that appends one record of
// how it was started to a log file and ends with a chosen exit code.
//
//   RECORDER_LOG        log file (appended); nothing is logged without it
//   RECORDER_EXIT       exit code (default 0)
//   RECORDER_EXIT_FILE  lines "text=code": the first text that occurs in the
//                       command tail (DOSTAIL, else the joined arguments)
//                       gives the exit code, ahead of RECORDER_EXIT
//   RECORDER_STDIN      when "1", standard input is read and logged
//   RECORDER_TOUCH      name of a file to create in the working directory
//
// Record format, one line each:
//   run <program name>
//   tail <DOSTAIL or "(none)">
//   arg <argument>          (one line per argument)
//   cwd <working directory>
//   parent <name of the parent process>   (qx started it directly, or the
//                                           interpreter did)
//   stdin <bytes read>      (only with RECORDER_STDIN=1)
//   end
// It also writes "recorder <program name> output" to standard output, so
// tests can see where that output went.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ParentName() {
  std::ifstream comm("/proc/" + std::to_string(getppid()) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name.empty() ? "?" : name;
}

int ExitCodeFor(const std::string& tail) {
  int code = std::atoi(Env("RECORDER_EXIT").c_str());
  std::string mapFile = Env("RECORDER_EXIT_FILE");
  if (mapFile.empty()) return code;
  std::ifstream in(mapFile);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t eq = line.rfind('=');
    if (eq == std::string::npos || eq == 0) continue;
    if (tail.find(line.substr(0, eq)) != std::string::npos) return std::atoi(line.c_str() + eq + 1);
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = BaseName(argv[0]);
  const char* dosTail = std::getenv("DOSTAIL");
  std::string joined;
  for (int i = 1; i < argc; ++i) joined += std::string(i > 1 ? " " : "") + argv[i];
  std::string tail = dosTail ? dosTail : joined;

  std::string stdinText;
  if (Env("RECORDER_STDIN") == "1")
    stdinText.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());

  std::string touch = Env("RECORDER_TOUCH");
  if (!touch.empty()) std::ofstream(touch) << "made by " << name << "\n";

  std::string logFile = Env("RECORDER_LOG");
  if (!logFile.empty()) {
    std::ofstream log(logFile, std::ios::app);
    log << "run " << name << "\n";
    log << "tail " << (dosTail ? dosTail : "(none)") << "\n";
    for (int i = 1; i < argc; ++i) log << "arg " << argv[i] << "\n";
    char cwd[4096];
    log << "cwd " << (getcwd(cwd, sizeof cwd) ? cwd : "?") << "\n";
    log << "parent " << ParentName() << "\n";
    if (Env("RECORDER_STDIN") == "1") log << "stdin " << stdinText << "\n";
    log << "end\n";
  }
  std::cout << "recorder " << name << " output\n";
  return ExitCodeFor(tail);
}
