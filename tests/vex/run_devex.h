// Runs the built devex program in a temporary tree: D: is mapped to the
// tree, the working directory is inside it, keys come from a script on
// standard input, standard output is captured.
#pragma once
#include <string>
#include <vector>

namespace vextest {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

struct RunOptions {
  std::string keys;         // bytes typed, one by one, when devex waits
  std::string workDir;      // host directory to run in (default: the tree)
  std::string driveSpec;    // DOSDRIVES value (default "D=<tree>")
  std::string machine;      // DOSMACHINE value (default: none)
  long fileSizeLimit = 0;   // bytes a file may grow to (0: no limit), like a full disk
  std::string waitingKeys;  // hexadecimal key bytes already in the keyboard buffer
                            // at the first poll (default: none)
};

RunResult RunDevex(const std::string& tree, const std::vector<std::string>& args, const RunOptions& options = {});

// The text between the banner/memory lines and the end, for comparisons.
std::string AfterBanner(const std::string& output);

}  // namespace vextest
