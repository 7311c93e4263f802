// The interpreter's own command line: [/E:n] [/P] [/C command line].
#pragma once
#include <cstddef>
#include <string>

struct ShellSwitches {
  bool haveCommand = false;  // /C was given
  std::string command;       // the text after /C
  std::size_t envSize = 0;   // /E:n (0 = not given)
};

// Reads the switches in front of /C; everything after /C is the command.
ShellSwitches ParseShellTail(const std::string& tail);
