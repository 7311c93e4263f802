// Runs the built devex program on writer output in a temporary directory.
#pragma once
#include <string>
#include <vector>

namespace devexrun {

struct Result {
  int exitCode = -1;
  std::string output;
};

// Runs devex with args in directory dir; keys are typed from standard input.
Result Run(const std::string& dir, const std::vector<std::string>& args, const std::string& keys = "");

// Counts the occurrences of needle in text.
int Count(const std::string& text, const std::string& needle);

}  // namespace devexrun
