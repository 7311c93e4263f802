// Register-level entry to the emulated PC, for code written like the DOS
// program it is ("MOV AH,43h / INT 67h"). Each call dispatches to the
// typed services of the other dos/pc headers.
//   INT 10h: 00h, 02h, 03h, 0Eh, 0Fh, 13h
//   INT 16h: 00h, 01h (ZF clear = key waiting), 10h, 11h
//   INT 21h: 25h, 35h, 48h, 49h, 4Ah, 50h, 51h, 52h, 62h (memory, vectors)
//   INT 2Fh: 4300h, 4310h, D44Dh, E44Dh
//   INT 67h: 40h-46h
// CallXms is the far call to the XMS entry point: AH = function, DS:SI =
// the move structure for 0Bh (read from the address space).
#pragma once
#include "dos/types.h"

namespace dos::pc {

struct Regs {
  u16 ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0;
  bool carry = false;
  bool zero = false;
  u8 ah() const { return u8(ax >> 8); }
  u8 al() const { return u8(ax); }
  u8 bh() const { return u8(bx >> 8); }
  u8 bl() const { return u8(bx); }
  void setAh(u8 v) { ax = u16((ax & 0x00FF) | (v << 8)); }
  void setAl(u8 v) { ax = u16((ax & 0xFF00) | v); }
  void setBl(u8 v) { bx = u16((bx & 0xFF00) | v); }
  void setBh(u8 v) { bx = u16((bx & 0x00FF) | (v << 8)); }
};

// Unknown functions leave the registers as they were (an IRET).
void Interrupt(u8 number, Regs& r);
void CallXms(Regs& r);

}  // namespace dos::pc
