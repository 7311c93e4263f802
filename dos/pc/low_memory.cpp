// The fixed low part of the address space: vectors, BIOS and DOS data.
#include "dos/pc/address_space.h"
#include "dos/pc/keyboard.h"
#include "dos/pc/machine_state.h"
#include "dos/pc/screen.h"

namespace dos::pc {
namespace {

void Put16(MachineState& m, u32 at, u16 v) {
  m.memory[at] = u8(v);
  m.memory[at + 1] = u8(v >> 8);
}

}  // namespace

void BuildLowMemory(MachineState& m) {
  // Every vector points at one IRET until somebody installs a handler.
  m.memory[Linear(kIretSegment, kIretOffset)] = 0xCF;
  for (u32 v = 0; v < 256; ++v) {
    Put16(m, v * 4, kIretOffset);
    Put16(m, v * 4 + 2, kIretSegment);
  }
  // BIOS data area.
  const u32 bda = Linear(kBiosDataSegment, 0);
  Put16(m, bda + 0x13, m.profile.conventionalKb);
  Put16(m, bda + kKeyHeadWord, kKeyRingStart);
  Put16(m, bda + kKeyTailWord, kKeyRingStart);
  Put16(m, bda + 0x80, kKeyRingStart);  // buffer start and end offsets
  Put16(m, bda + 0x82, kKeyRingEnd);
  m.memory[bda + 0x49] = 3;  // video mode
  Put16(m, bda + 0x4A, kScreenColumns);
  Put16(m, bda + 0x4C, 4000);   // page size in bytes
  Put16(m, bda + 0x63, 0x3D4);  // CRT controller port
  m.memory[bda + kRowsByteOffset] = kScreenRows - 1;
  m.memory[bda + 0x85] = 16;  // character height
  // DOS: the list of lists, with the first MCB in the word before it.
  Put16(m, Linear(kDosDataSegment, kListOfListsOffset - 2), kFirstMcbSegment);
}

}  // namespace dos::pc
