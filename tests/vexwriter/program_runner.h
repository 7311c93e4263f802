// Runs a built program (devex, vexwrite) in a temporary directory.
#pragma once
#include <string>
#include <vector>

namespace testrun {

struct Result {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// Runs program with args in directory dir, with keys as standard input and
// extra environment variables ("NAME=value"); the DOS layer's own variables
// are cleared first.
Result Run(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
           const std::string& keys = "", const std::vector<std::string>& environment = {});

// Occurrences of needle in text, without overlaps.
int Count(const std::string& text, const std::string& needle);

}  // namespace testrun
