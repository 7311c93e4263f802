// Entries of the handle table (internal to the layer).
#pragma once
#include <string>
#include "dos/names/resolve.h"
#include "dos/types.h"

namespace dos {

struct HandleEntry {
  bool open = false;
  int fd = -1;
  bool ownsFd = true;  // false for the host's own 0, 1, 2
  bool noInherit = false;
  u8 access = 2;  // 0 read, 1 write, 2 both
  DeviceKind device = DeviceKind::kNone;
  u8 drive = 2;          // drive of a file (device information word)
  std::string host;      // host path of a file
  bool regular = false;  // a regular host file (no device, pipe or FIFO)
  signed char tty = -1;  // whether fd is a terminal: -1 not asked yet
};

// Whether the entry's host descriptor is a terminal (asked once per entry:
// a handle keeps its descriptor, and a duplicate shares the same file).
bool EntryIsTerminal(HandleEntry& entry);

// The entry of an open handle; nullptr if the handle is not open.
HandleEntry* HandleAt(u16 handle);
// Puts an entry into the lowest free handle from 5 up (then 0-4);
// kTooManyOpenFiles when none is free. On failure the fd is closed.
u16 InstallHandle(const HandleEntry& entry, u16& handle);
// Puts an entry into a given (free) handle.
void InstallHandleAt(const HandleEntry& entry, u16 handle);
// Closes a handle's entry (no-op if it is not open).
void ReleaseHandle(u16 handle);
// Opens the host side of a standard device handle (AUX, PRN) on first use.
void EnsureDeviceFd(HandleEntry& entry);

}  // namespace dos
