// Runs a built program in a temporary tree: given arguments, extra
// environment variables and working directory; captures standard output
// (through a pipe) and the exit code (-1 when a signal ended it). With
// cleanEnv the program gets only the given variables (so the size of its
// environment is known), else the DOS layer's own variables are cleared.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"

struct ProgramResult {
  int exitCode = -1;
  std::string out;
};

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::pair<std::string, std::string>>& env, const std::string& cwd,
                                bool cleanEnv = false) {
  testsupport::ProgramRun run;
  run.program = program;
  run.args = args;
  run.dir = cwd;
  run.out = testsupport::ProgramRun::Out::kPipe;
  run.clearEnv = cleanEnv;
  if (!cleanEnv) run.unset = {"DOSTAIL", "DOSDRIVES", "DOSMACHINE", "COMSPEC"};
  for (const auto& [name, value] : env) run.set.push_back(name + "=" + value);
  testsupport::ProgramEnd end = testsupport::Run(run);
  return {end.exited ? end.code : -1, end.out};
}
