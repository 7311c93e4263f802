// DEVEX main program: start-up, command line, archive loop, shut-down.
#pragma once

namespace vex {

// Runs DEVEX on the DOS command tail; returns the exit code.
int RunDevex();

}  // namespace vex
