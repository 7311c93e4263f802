// Program start-up: what DOS puts in the PSP (command tail, program path,
// environment) taken from the host, the session joined, the emulated PC
// connected to the DOS services, every way out routed through the exit
// actions.
#pragma once
#include <string>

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

}  // namespace dos
