// REM text: a comment.
#include "shell/commands.h"

void CmdRem(const std::string&) {}
