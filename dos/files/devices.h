// Character devices every directory has: NUL, CON, PRN, AUX.
#pragma once
#include "dos/names/resolve.h"

namespace dos {

// A new host file descriptor for writing to the printer: the target named by
// DOSPRN (a host file, appended to, or "|command", started once with its
// words as arguments and no shell) or, by default, standard output.
// -1 when the target cannot be opened.
int OpenPrinterFd();
// Closes the printer pipe and waits for its command (run at exit).
void ClosePrinter();

// A new host descriptor standing for a device opened with the given access
// (0 read, 1 write, 2 both); -1 on failure.
int OpenDeviceFd(DeviceKind device, u8 access);

}  // namespace dos
