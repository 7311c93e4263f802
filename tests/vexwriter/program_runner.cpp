#include "program_runner.h"

#include <unistd.h>

#include "tests/support/program_run.h"

namespace testrun {

Result Run(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
           const std::string& keys, const std::vector<std::string>& environment) {
  testsupport::ProgramRun run;
  run.program = program;
  run.args = args;
  run.dir = dir;
  // No controlling terminal: a program's screen output stays off the tester's terminal.
  run.ownSession = true;
  run.input = keys;
  run.inputFile = dir + "/keys.in";
  run.outputFile = dir + "/program.out";
  run.err = testsupport::ProgramRun::Err::kWithOut;
  run.unset = {"DOSTAIL", "DOSMACHINE", "DOSDRIVES", "VEXWRITE_PASSWORD"};
  run.set = environment;
  testsupport::ProgramEnd end = testsupport::Run(run);
  unlink(run.inputFile.c_str());
  unlink(run.outputFile.c_str());
  return {end.CodeOr(1000), end.out};
}

int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

}  // namespace testrun
