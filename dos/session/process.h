// The process record: what DOS keeps in the PSP and the environment block
// (command tail, program path, environment), the DOS version, and the host
// arguments a Linux program started this one with. Start-up fills it
// (dos/exec/startup.h); the end of a program is dos/files/terminate.h.
#pragma once
#include <string>
#include <vector>
#include "dos/types.h"

namespace dos {

// One argument of a program started from a Linux program: the word its
// command tail holds for it, the argument as typed (in code page 437), and
// whether it named an existing directory the Linux way (no "\", no drive).
struct HostArgument {
  std::string word;
  std::string typed;
  bool isDirectory = false;
};
// The argument that gave this word of the command tail (any case); nullptr
// when the tail came from a DOS parent or no argument gave the word.
const HostArgument* HostArgumentOf(const std::string& word);

// What start-up found: the counted tail, the program's own DOS path, the
// environment ("NAME=value"), the host arguments that gave the tail (none
// when a DOS parent gave it), and whether the DOS parent's standard output
// was PRN. The environment block is rebuilt from them.
void RecordStart(std::string tail, std::string programPath, std::vector<std::string> variables,
                 std::vector<HostArgument> hostArguments, bool stdoutWasPrinter);

// True when standard output is the printer: redirected to PRN here, or
// handed over as PRN by the DOS parent (a line ending in " >PRN").
bool StandardOutputIsPrinter();

// The counted tail at PSP:80h, exactly (length byte not included).
const std::string& CommandTail();
// The environment block bytes: NAME=value\0 ... \0, count word, program path\0.
const std::vector<u8>& EnvironmentBlock();
// Environment lookup (exact, upper-case name); false if unset.
bool GetEnv(const char* name, std::string& value);

// Sets (empty value: removes) a variable of the program's own environment;
// the environment block is rebuilt.
void SetEnv(const char* name, const char* value);
// The program's own environment, "NAME=value" entries in block order.
const std::vector<std::string>& EnvironmentVariables();
// The program's own full DOS path, as stored after the environment.
const std::string& ProgramPath();
// True when entry ("NAME=value") sets the variable name (exact case).
bool EntrySets(const std::string& entry, const char* name);

// A DOS environment block built from "NAME=value" entries.
std::vector<u8> BlockFromEntries(const std::vector<std::string>& entries);
// The "NAME=value" entries of a DOS environment block, up to its empty entry.
std::vector<std::string> EntriesFromBlock(const std::vector<u8>& block);

// DOS version as major, minor (default 6.22); the machine profile sets it.
void GetVersion(u8& major, u8& minor);
void SetVersion(u8 major, u8 minor);

}  // namespace dos
