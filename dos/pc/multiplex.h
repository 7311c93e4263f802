// The multiplex interrupt 2Fh: the 4DOS/NDOS check and the XMS presence
// test, answered as the machine profile says.
#pragma once
#include "dos/types.h"

namespace dos::pc {

// AX=D44Dh (4DOS, answer 44DDh) or E44Dh (NDOS, answer 44EEh) with
// BX=CX=DX=0. Returns the AX answer (unchanged ax when nobody answers);
// bx gets BL=major, BH=minor.
u16 MultiplexShellCheck(u16 ax, u16& bx);

}  // namespace dos::pc
