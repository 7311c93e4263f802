// Running command lines: pipes, then redirection, then the command itself.
#pragma once
#include <string>

// One line as typed: "a | b > c" and the like.
void ExecuteLine(const std::string& line);
// A command whose redirections have been applied already (IF and CALL run
// their command part through this).
void RunCommandText(const std::string& line);
