#include "run_devex.h"

#include <unistd.h>

#include "tests/support/program_run.h"

#ifndef DEVEX_PATH
#error "DEVEX_PATH must name the devex program"
#endif

namespace vextest {

RunResult RunDevex(const std::string& tree, const std::vector<std::string>& args, const RunOptions& options) {
  testsupport::ProgramRun run;
  run.program = DEVEX_PATH;
  run.args = args;
  // A test killed for taking too long takes devex with it. No controlling
  // terminal: the keys are the script on standard input, and the screen
  // (comments) is not shown on the terminal the tests run from.
  run.dieWithTest = true;
  run.ownSession = true;
  run.input = options.keys;
  run.inputFile = tree + "/.keys";
  run.outputFile = tree + "/.out";
  run.err = testsupport::ProgramRun::Err::kWithOut;
  run.dir = options.workDir.empty() ? tree : options.workDir;
  run.set = {"DOSDRIVES=" + (options.driveSpec.empty() ? "D=" + tree : options.driveSpec)};
  if (!options.machine.empty()) run.set.push_back("DOSMACHINE=" + options.machine);
  else run.unset.push_back("DOSMACHINE");
  run.unset.push_back("DOSTAIL");
  if (!options.waitingKeys.empty()) {
    run.set.push_back("DOSKEYS=" + options.waitingKeys);
    run.pidVariable = "DOSKEYSPID";
  }
  run.fileSizeLimit = options.fileSizeLimit;
  testsupport::ProgramEnd end = testsupport::Run(run);
  unlink(run.inputFile.c_str());
  unlink(run.outputFile.c_str());
  return {end.CodeOr(1000), end.out};
}

std::string AfterBanner(const std::string& output) {
  std::string::size_type at = output.find("\n\n  Processing archive");
  if (at == std::string::npos) at = output.find("\n\nUsage:");
  return at == std::string::npos ? output : output.substr(at);
}

}  // namespace vextest
