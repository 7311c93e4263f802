// The interpreter's run-wide state.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ShellState {
  std::vector<std::string> env;  // "NAME=value", in order
  std::size_t envLimit = 32768;  // bytes the environment may take (/E:n)
  int errorLevel = 0;            // exit code of the last program
  bool echo = true;              // batch command echo
  bool exitRequested = false;    // EXIT was run
  bool breakSeen = false;        // a child ended by Ctrl-Break
};

extern ShellState shell;

// Output through the DOS standard handles (so redirection applies).
void Out(std::string_view text);
void Err(std::string_view text);
