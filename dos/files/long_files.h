// Long-name file services (INT 21h 71xxh) for programs that keep long names
// where the drive offers them: a file or directory created through them
// keeps its spelling (no 8.3 cut, no case change). Every call answers
// kLfnUnsupported on a drive marked as having no long names.
#pragma once
#include "dos/names/longnames.h"
#include "dos/types.h"

namespace dos {

// 716Ch extended open/create. mode: access bits 0-2 and 80h (no inherit);
// action: bit 0 open an existing file, bit 1 replace (truncate) it, bit 4
// create a missing one. actionTaken: 1 opened, 2 created, 3 replaced.
enum LongOpenAction : u16 {
  kActionOpen = 0x01,
  kActionReplace = 0x02,
  kActionCreate = 0x10,
};
u16 LongOpenCreate(const char* name, u16 mode, u16 attr, u16 action, u16& handle, u16& actionTaken);

u16 LongMakeDir(const char* name);  // 7139h
// 7156h: rename within a drive; the new name keeps its long spelling. As 56h,
// an existing newName is not replaced (kAccessDenied).
u16 LongRenameFile(const char* oldName, const char* newName);
u16 LongRemoveDir(const char* name);  // 713Ah

}  // namespace dos
