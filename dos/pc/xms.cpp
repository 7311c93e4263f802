// XMS 3.0 driver model: blocks are host buffers; handle 0 in a move means
// conventional memory addressed by a seg:off far pointer.
#include "dos/pc/xms.h"

#include <cstring>
#include <new>
#include "dos/pc/machine_state.h"

namespace dos::pc {
namespace {

constexpr u8 kXmsNotImplemented = 0x80;
constexpr u8 kXmsNoMemory = 0xA0;
constexpr u8 kXmsNoHandles = 0xA1;
constexpr u8 kXmsInvalidHandle = 0xA2;
constexpr u8 kXmsInvalidSourceHandle = 0xA3;
constexpr u8 kXmsInvalidSourceOffset = 0xA4;
constexpr u8 kXmsInvalidDestHandle = 0xA5;
constexpr u8 kXmsInvalidDestOffset = 0xA6;
constexpr u8 kXmsInvalidLength = 0xA7;
constexpr u16 kXmsMaxHandles = 32;

bool DriverLoaded() { return Machine().profile.xmsKb > 0; }

u32 AllocatedKb(const MachineState& m) {
  u32 n = 0;
  for (const XmsBlock& b : m.xmsBlocks)
    if (b.inUse) n += b.kb;
  return n;
}

bool ValidHandle(const MachineState& m, u16 handle) {
  return handle != 0 && handle < m.xmsBlocks.size() && m.xmsBlocks[handle].inUse;
}

// The bytes a move reads or writes: `length` bytes at `offset` of the
// handle's block, or of the address space for handle 0. 0 = fine, 1 = bad
// handle, 2 = bad offset.
int Locate(MachineState& m, u16 handle, u32 offset, u32 length, u8*& where) {
  if (handle == 0) {
    u32 at = Linear(u16(offset >> 16), u16(offset));
    if (std::uint64_t(at) + length > kAddressSpaceSize) return 2;
    where = m.memory.data() + at;
    return 0;
  }
  if (!ValidHandle(m, handle)) return 1;
  std::vector<u8>& bytes = m.xmsBlocks[handle].bytes;
  if (std::uint64_t(offset) + length > bytes.size()) return 2;
  where = bytes.data() + offset;
  return 0;
}

}  // namespace

void BuildExtendedMemory(MachineState& m) {
  m.xmsTotalKb = m.profile.xmsKb;
  m.xmsBlocks.assign(1, XmsBlock{});
}

bool XmsPresent() { return DriverLoaded(); }

FarPtr XmsEntryPoint() { return FarPtr{0, kXmsEntrySegment}; }

u16 XmsGetVersion(u16& revision, u16& hmaExists) {
  revision = 0x0300;
  hmaExists = 0;
  return 0x0300;
}

u16 XmsQueryFree(u16& totalFreeKb, u8& error) {
  MachineState& m = Machine();
  totalFreeKb = 0;
  if (!DriverLoaded()) {
    error = kXmsNotImplemented;
    return 0;
  }
  u32 free = m.xmsTotalKb - AllocatedKb(m);
  if (free == 0) {
    error = kXmsNoMemory;
    return 0;
  }
  error = 0;
  totalFreeKb = u16(free);
  return u16(free);  // one pool: the largest block is all that is free
}

u16 XmsAllocate(u16 kb, u16& handle, u8& error) {
  MachineState& m = Machine();
  if (!DriverLoaded()) {
    error = kXmsNotImplemented;
    return 0;
  }
  if (kb > m.xmsTotalKb - AllocatedKb(m)) {
    error = kXmsNoMemory;
    return 0;
  }
  u16 h = 1;
  while (h < m.xmsBlocks.size() && m.xmsBlocks[h].inUse) ++h;
  if (h > kXmsMaxHandles) {
    error = kXmsNoHandles;
    return 0;
  }
  if (h == m.xmsBlocks.size()) m.xmsBlocks.emplace_back();
  try {
    m.xmsBlocks[h].bytes.assign(size_t(kb) * 1024, 0);
  } catch (const std::bad_alloc&) {
    error = kXmsNoMemory;
    return 0;
  }
  m.xmsBlocks[h].inUse = true;
  m.xmsBlocks[h].kb = kb;
  handle = h;
  error = 0;
  return 1;
}

u16 XmsFree(u16 handle, u8& error) {
  MachineState& m = Machine();
  if (!DriverLoaded()) {
    error = kXmsNotImplemented;
    return 0;
  }
  if (!ValidHandle(m, handle)) {
    error = kXmsInvalidHandle;
    return 0;
  }
  m.xmsBlocks[handle] = XmsBlock{};
  error = 0;
  return 1;
}

u16 XmsMove(const ExtendedMove& move, u8& error) {
  MachineState& m = Machine();
  if (!DriverLoaded()) {
    error = kXmsNotImplemented;
    return 0;
  }
  if (move.length & 1) {
    error = kXmsInvalidLength;
    return 0;
  }
  u8* from = nullptr;
  u8* to = nullptr;
  switch (Locate(m, move.sourceHandle, move.sourceOffset, move.length, from)) {
    case 1: error = kXmsInvalidSourceHandle; return 0;
    case 2: error = kXmsInvalidSourceOffset; return 0;
  }
  switch (Locate(m, move.destHandle, move.destOffset, move.length, to)) {
    case 1: error = kXmsInvalidDestHandle; return 0;
    case 2: error = kXmsInvalidDestOffset; return 0;
  }
  // Overlapping moves are carried out as if through a buffer.
  if (move.length) std::memmove(to, from, move.length);
  error = 0;
  return 1;
}

}  // namespace dos::pc
