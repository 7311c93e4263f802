// The directories of a ";"-separated list such as PATH.
#pragma once
#include <string>
#include <vector>

// In order, each ready for a file name to be appended: empty entries are left
// out, and a "\" is added unless the entry ends in "\" or ":".
std::vector<std::string> PathDirectories(const std::string& list);
