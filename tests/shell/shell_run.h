// Runs the built interpreter in the test tree and captures what it did.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/exec/test_tree.h"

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
  testtree::WriteFile(".stdin", input);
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
  std::vector<std::string> argvStrings = {DOSSHELL_PATH};
  for (const std::string& a : args) argvStrings.push_back(a);

  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv, envp;
    for (std::string& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (chdir(testtree::Root().c_str()) != 0) _exit(126);
    int in = open(".stdin", O_RDONLY);
    int out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!subdir.empty() && chdir(subdir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ShellRun r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  r.out = testtree::ReadFile(".stdout");
  r.err = testtree::ReadFile(".stderr");
  return r;
}
