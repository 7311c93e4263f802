// The process's DOS handle table (20 handles; 0-4 standard: stdin, stdout,
// stderr, AUX, PRN). Services for the program-execution module and the
// interpreter; programs use files.h.
#pragma once
#include <vector>
#include "dos/types.h"

namespace dos {

constexpr u16 kHandleCount = 20;

// Host file descriptor behind a DOS handle; -1 if the handle is not open.
int HostFdOfHandle(u16 handle);
// True when the handle was opened with the no-inherit bit (80h).
bool HandleIsNoInherit(u16 handle);
// The open handles, in ascending order.
std::vector<u16> OpenHandles();
// Makes a host descriptor a DOS handle (the table takes ownership; access 0
// read, 1 write, 2 both). kTooManyOpenFiles when the table is full.
u16 AdoptHostFd(int fd, u8 access, u16& handle);
// Closes every handle (at exit).
void CloseAllHandles();

}  // namespace dos
