// Runs the built interpreter in the test tree and captures what it did.
#pragma once
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_tree.h"

struct ShellRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// args: the interpreter's arguments; input: its standard input; extraEnv:
// "NAME=value" additions; subdir: where it starts, below the tree's root
// (the root itself by default). D: is mapped to the root and PATH names the
// tree's BIN directory.
inline ShellRun RunShell(const std::vector<std::string>& args, const std::string& input = "",
                         const std::vector<std::string>& extraEnv = {}, const std::string& subdir = "") {
  std::vector<std::string> env = {
      "DOSDRIVES=D=" + testtree::Root(),
      "PATH=" + testtree::Root() + "/BIN",
      "ECHOARGS_LOG=" + testtree::Root() + "/run.log",
  };
  // An addition replaces a default of the same name.
  for (const std::string& e : extraEnv) {
    const std::string key = e.substr(0, e.find('=') + 1);
    bool replaced = false;
    for (std::string& d : env)
      if (d.compare(0, key.size(), key) == 0) d = e, replaced = true;
    if (!replaced) env.push_back(e);
  }
  testsupport::ProgramRun run;
  run.program = DOSSHELL_PATH;
  run.args = args;
  run.dir = testtree::Root() + (subdir.empty() ? "" : "/" + subdir);
  run.input = input;
  run.inputFile = testtree::Root() + "/.stdin";
  run.outputFile = testtree::Root() + "/.stdout";
  run.err = testsupport::ProgramRun::Err::kApart;
  run.errorFile = testtree::Root() + "/.stderr";
  run.clearEnv = true;
  run.set = env;
  testsupport::ProgramEnd end = testsupport::Run(run);
  return {end.CodeOr(1000), end.out, end.err};
}
