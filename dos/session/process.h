// Process start-up and end: command tail, program path, environment, exit.
#pragma once
#include <string>
#include <vector>
#include "dos/types.h"

namespace dos {

// How the host arguments of a program started from a Linux program become
// its command tail: as typed, or each host path and long host name turned
// into its DOS name first (the user programs: QX, DEVEX, Hutch, dosshell).
enum class HostArguments { kAsTyped, kDosNames };

// Called first by every program's main. Builds what DOS puts in the PSP:
// the raw command tail (DOSTAIL from a DOS-layer parent, else the host
// arguments joined by single blanks with a leading blank), the program's own
// DOS path, and the DOS environment block.
void Startup(int argc, char** argv, HostArguments hostArguments = HostArguments::kAsTyped);

// One host argument in DOS form (see README, "Host names on the command
// line"): an argument with a "/" whose leading part exists on the host
// ("sub/a.zip", "./a.zip", "/tmp/x/", "/tmp/in/*.zip"; a leading "/" only
// when its first component exists in the host root, so "/R" stays a switch)
// becomes its DOS name, a trailing "/" a "\"; a bare name of an existing
// host entry that is not its own 8.3 name becomes its alias. Anything else
// stays as typed (in code page 437).
std::string DosFormOfHostArgument(const std::string& arg);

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

// DOS version as major, minor (default 6.22); the machine profile sets it.
void GetVersion(u8& major, u8& minor);
void SetVersion(u8 major, u8 minor);

// Exit actions run in reverse order of installation on every way out
// (Terminate, a normal return from main through Terminate, a run-time error).
using ExitAction = void (*)();
void AddExitAction(ExitAction action);
// INT 21h 4Ch: runs the exit actions, flushes, ends the process with code.
[[noreturn]] void Terminate(u8 code);

}  // namespace dos
