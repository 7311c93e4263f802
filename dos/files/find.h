// Directory search (INT 21h 4Eh/4Fh) on the DOS (8.3) view of a directory.
#pragma once
#include <memory>
#include <string>
#include "dos/types.h"

namespace dos {

struct FindState;  // the layer's private search state (the DTA reserved area)

// What DOS places in the DTA for one found entry.
struct FindData {
  u8 attr = 0;
  u16 time = 0;
  u16 date = 0;
  u32 size = 0;
  char name[13] = {};  // 8.3 name, ASCIIZ, upper case as DOS shows it
  // The long name (code page 437) where the drive keeps long names and the
  // entry has one other than its DOS name, as the long-name search (714Eh)
  // gives it; empty otherwise.
  std::string longName;
  std::shared_ptr<FindState> state;
};

// Wildcards "*" and "?" in name and extension; "*.*" matches names without an
// extension too. Normal files are always found; hidden, system, directory and
// volume entries only when their bit is in attrMask. Stable directory order.
// kNoMoreFiles when nothing (more) matches; kPathNotFound for a missing
// directory.
// namesOnly: a caller that reads nothing but the names (QX's archive loop)
// lets the search take the entries from its listing without a host call
// each, where attrMask admits hidden and system entries anyway. size, time
// and date are then 0 and attr holds only the directory bit; an entry
// removed after the search began is still returned, as if it had gone right
// after FindNext returned it (opening it fails).
u16 FindFirst(const char* pattern, u8 attrMask, FindData& data, bool namesOnly = false);
u16 FindNext(FindData& data);

// DOS wildcard match of an 8.3 name against an 8.3 pattern (both upper case).
bool WildcardMatch(const char* pattern, const char* name);

}  // namespace dos
