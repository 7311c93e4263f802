// XMS 3.0: the multiplex presence test and the driver functions the
// programs use. Driver functions return AX (1 success, 0 failure) and set
// `error` (BL) on failure:
//   80h not implemented, A0h all memory allocated, A1h no handles left,
//   A2h invalid handle, A3h invalid source handle, A4h invalid source
//   offset, A5h invalid destination handle, A6h invalid destination offset,
//   A7h invalid length, A8h invalid overlap, A9h parity error.
#pragma once
#include "dos/pc/address_space.h"
#include "dos/types.h"

namespace dos::pc {

bool XmsPresent();       // INT 2Fh AX=4300h answers AL=80h
FarPtr XmsEntryPoint();  // INT 2Fh AX=4310h: ES:BX

// 00h: AX = version (0300h), BX = driver revision, DX = HMA present.
u16 XmsGetVersion(u16& revision, u16& hmaExists);
// 08h: AX = largest free block in KB, DX = total free KB.
u16 XmsQueryFree(u16& totalFreeKb, u8& error);
// 09h: allocate kb -> handle.
u16 XmsAllocate(u16 kb, u16& handle, u8& error);
// 0Ah: free a block.
u16 XmsFree(u16 handle, u8& error);

// 0Bh: extended memory move. Layout as in memory (16 bytes): length (dword,
// even), source handle, source offset (dword), destination handle,
// destination offset (dword). Handle 0 = conventional memory; its offset is
// a seg:off far pointer (offset in the low word).
#pragma pack(push, 1)
struct ExtendedMove {
  u32 length = 0;
  u16 sourceHandle = 0;
  u32 sourceOffset = 0;
  u16 destHandle = 0;
  u32 destOffset = 0;
};
#pragma pack(pop)
static_assert(sizeof(ExtendedMove) == 16);
u16 XmsMove(const ExtendedMove& move, u8& error);

inline constexpr u32 XmsConventional(u16 segment, u16 offset) { return (u32(segment) << 16) | offset; }

}  // namespace dos::pc
