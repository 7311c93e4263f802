// The machine profile: what kind of PC the programs believe they run on.
//
// Read once from the host variable DOSMACHINE, a comma-separated list of
// key=value items, e.g.
//   DOSMACHINE=dos=6.22,conv=640,heap=16,ems=0,emsver=4.0,xms=16384,shell=4dos,lfn=1
// Unknown keys and bad values give one message on standard error each and
// keep the default of that item. See dos/pc/README.md.
#pragma once
#include <string>
#include <string_view>
#include "dos/types.h"

namespace dos::pc {

enum class ShellKind : u8 { kCommand, k4Dos, kNDos };

struct MachineProfile {
  u8 dosMajor = 6;
  u8 dosMinor = 22;
  u16 conventionalKb = 640;  // 64..640
  u16 imageKb = 32;          // program image (code + data) above the PSP
  u16 heapKb = 16;           // program heap at the end of the program's block
  u32 emsKb = 0;             // 0 = no EMS driver; whole 16 KB pages
  u8 emsVersion = 0x40;      // INT 67h 46h answer, BCD: 40h = 4.0, 32h = 3.2
  u32 xmsKb = 16384;         // 0 = no XMS driver
  ShellKind shell = ShellKind::kCommand;
  u8 shellMajor = 0;  // version the 4DOS/NDOS multiplex answer reports
  u8 shellMinor = 0;
  bool longNames = true;  // DOS long-file-name services offered
};

// The profile of this process (parsed from DOSMACHINE on first use).
const MachineProfile& Profile();

// Parses a DOSMACHINE text over the defaults. Every problem is appended to
// `problems` as one line ("DOSMACHINE: ...\n"); the item keeps its default.
MachineProfile ParseProfile(std::string_view text, std::string& problems);

// Replaces the profile and resets the whole emulated PC (memory, EMS, XMS,
// keyboard ring, screen) to a fresh start. For tests and embedders.
void ResetMachine(const MachineProfile& profile);

}  // namespace dos::pc
