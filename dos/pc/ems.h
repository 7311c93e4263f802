// EMS 4.0 (INT 67h) for the services the programs use. Every function
// returns the status the driver gives in AH: 0 success, else
//   80h internal error, 83h invalid handle, 84h undefined function,
//   85h no more handles, 87h more pages than exist, 88h more pages than
//   are free, 89h zero pages requested, 8Ah logical page out of range,
//   8Bh physical page out of range.
// Without EMS in the profile, INT 67h points to a plain IRET and the
// device name check fails; the functions then answer 84h.
//
// The page frame is four 16 KB physical pages at kEmsFrameSegment. Mapping
// copies: the frame bytes of a physical page are written back to the
// logical page mapped there before another page (or none) is mapped. A
// logical page mapped into a second window is live only in the newest one.
#pragma once
#include "dos/types.h"

namespace dos::pc {

inline constexpr u16 kEmsPageSize = 16384;

bool EmsDevicePresent();  // "EMMXXXX0" at offset 0Ah of the INT 67h segment

u8 EmsStatus();                                     // 40h
u8 EmsGetPageFrame(u16& segment);                   // 41h
u8 EmsGetPageCounts(u16& unallocated, u16& total);  // 42h
u8 EmsAllocatePages(u16 pages, u16& handle);        // 43h
// 44h: logical page FFFFh unmaps the physical page.
u8 EmsMapPage(u8 physicalPage, u16 logicalPage, u16 handle);
u8 EmsDeallocatePages(u16 handle);  // 45h
u8 EmsGetVersion(u8& version);      // 46h: BCD, 40h = 4.0 (profile emsver)

}  // namespace dos::pc
