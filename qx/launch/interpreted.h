// Whether a command line reaches a program as it is, or is read by the
// command interpreter or the swapper on the way (which carry out "|", "<"
// and ">" in it).
#pragma once
#include "common/short_string.h"

// True when RunCommand would give the line to the command interpreter, or
// to the swapper (swapAllowed and no pipe in the line).
bool LineIsInterpreted(const ShortString& line, bool swapAllowed);
