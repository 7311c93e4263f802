// The emulated PC connected to the DOS services below it (dos/machine_hooks.h):
// the long-name switch of the profile, the Ctrl-C check and the BIOS cursor
// at console output.
#pragma once

namespace dos::pc {

// Installs the PC's hooks; start-up calls it first, building the machine
// calls it again. Repeated calls change nothing.
void ConnectMachine();

}  // namespace dos::pc
