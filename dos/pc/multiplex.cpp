// INT 2Fh: the 4DOS/NDOS installation check.
#include "dos/pc/multiplex.h"

#include "dos/pc/profile.h"

namespace dos::pc {

u16 MultiplexShellCheck(u16 ax, u16& bx) {
  const MachineProfile& p = Profile();
  const bool is4Dos = ax == 0xD44D && p.shell == ShellKind::k4Dos;
  const bool isNDos = ax == 0xE44D && p.shell == ShellKind::kNDos;
  if (bx != 0 || !(is4Dos || isNDos)) return ax;
  bx = u16(p.shellMajor | (p.shellMinor << 8));
  return is4Dos ? 0x44DD : 0x44EE;
}

}  // namespace dos::pc
