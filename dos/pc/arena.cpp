// The DOS memory arena: a chain of memory control blocks, each one
// paragraph before its block: 'M' (more follow) or 'Z' (last), the owner
// PSP (0 = free) and the size in paragraphs. Free neighbours are merged
// while the chain is walked, as DOS does.
#include "dos/pc/arena.h"

#include "dos/pc/machine_state.h"

namespace dos::pc {
namespace {

constexpr u8 kMcbMore = 'M';
constexpr u8 kMcbLast = 'Z';

bool ValidType(u8 t) { return t == kMcbMore || t == kMcbLast; }

u8 TypeOf(u16 mcb) { return ReadByte(mcb, 0); }
u16 OwnerOf(u16 mcb) { return ReadWord(mcb, 1); }
u16 SizeOf(u16 mcb) { return ReadWord(mcb, 3); }
void SetType(u16 mcb, u8 t) { WriteByte(mcb, 0, t); }
void SetOwner(u16 mcb, u16 owner) { WriteWord(mcb, 1, owner); }
void SetSize(u16 mcb, u16 size) { WriteWord(mcb, 3, size); }

// Segment of the MCB after `mcb`; false when it would leave the address
// space (a destroyed chain).
bool NextMcb(u16 mcb, u16& next) {
  u32 n = u32(mcb) + 1 + SizeOf(mcb);
  if (n > 0xFFFF) return false;
  next = u16(n);
  return true;
}

// Writes a fresh MCB.
void MakeMcb(u16 mcb, u8 type, u16 owner, u16 size) {
  SetType(mcb, type);
  SetOwner(mcb, owner);
  SetSize(mcb, size);
  for (u16 i = 5; i < 16; ++i) WriteByte(mcb, i, 0);
}

// Merges the free blocks that directly follow `mcb` into it; kMcbDestroyed
// on a broken link.
u16 AbsorbFreeFollowers(u16 mcb) {
  while (TypeOf(mcb) == kMcbMore) {
    u16 next;
    if (!NextMcb(mcb, next)) return kMcbDestroyed;
    if (!ValidType(TypeOf(next))) return kMcbDestroyed;
    if (OwnerOf(next) != 0) break;
    SetSize(mcb, u16(SizeOf(mcb) + 1 + SizeOf(next)));
    SetType(mcb, TypeOf(next));
  }
  return kOk;
}

// Cuts `mcb` to `size` paragraphs; the rest becomes a free block after it.
void SplitBlock(u16 mcb, u16 size) {
  u16 old = SizeOf(mcb);
  if (size >= old) return;
  u16 rest = u16(mcb + 1 + size);
  MakeMcb(rest, TypeOf(mcb), 0, u16(old - size - 1));
  SetType(mcb, kMcbMore);
  SetSize(mcb, size);
}

// Finds `wanted` (an MCB segment) in the chain: kOk, kInvalidBlock when the
// chain does not contain it, kMcbDestroyed when the chain is broken.
u16 FindInChain(u16 wanted) {
  u16 mcb = FirstMcb();
  for (;;) {
    if (!ValidType(TypeOf(mcb))) return kMcbDestroyed;
    if (mcb == wanted) return kOk;
    if (mcb > wanted || TypeOf(mcb) == kMcbLast) return kInvalidBlock;
    if (!NextMcb(mcb, mcb)) return kMcbDestroyed;
  }
}

}  // namespace

u16 AllocateMemory(u16 paragraphs, u16& segment, u16& largest) {
  Machine();
  largest = 0;
  u16 mcb = FirstMcb();
  for (;;) {
    if (!ValidType(TypeOf(mcb))) {
      largest = 0;
      return kMcbDestroyed;
    }
    if (OwnerOf(mcb) == 0) {
      if (u16 e = AbsorbFreeFollowers(mcb)) {
        largest = 0;
        return e;
      }
      if (SizeOf(mcb) >= paragraphs) {
        SplitBlock(mcb, paragraphs);
        SetOwner(mcb, CurrentPsp());
        segment = u16(mcb + 1);
        return kOk;
      }
      if (SizeOf(mcb) > largest) largest = SizeOf(mcb);
    }
    if (TypeOf(mcb) == kMcbLast) return kInsufficientMemory;
    if (!NextMcb(mcb, mcb)) {
      largest = 0;
      return kMcbDestroyed;
    }
  }
}

u16 FreeMemory(u16 segment) {
  Machine();
  u16 mcb = u16(segment - 1);
  if (segment == 0 || !ValidType(TypeOf(mcb))) return kInvalidBlock;
  if (u16 e = FindInChain(mcb)) return e;
  SetOwner(mcb, 0);
  return kOk;
}

u16 ResizeMemory(u16 segment, u16 paragraphs, u16& largest) {
  Machine();
  largest = 0;
  u16 mcb = u16(segment - 1);
  if (segment == 0 || !ValidType(TypeOf(mcb))) return kInvalidBlock;
  if (u16 e = FindInChain(mcb)) return e;
  if (paragraphs > SizeOf(mcb)) {
    if (u16 e = AbsorbFreeFollowers(mcb)) return e;
    if (paragraphs > SizeOf(mcb)) {
      // DOS leaves the block as large as it could be made.
      largest = SizeOf(mcb);
      return kInsufficientMemory;
    }
  }
  SplitBlock(mcb, paragraphs);
  // A freed tail merges with a free block after it.
  if (TypeOf(mcb) == kMcbMore) {
    u16 next;
    if (NextMcb(mcb, next) && OwnerOf(next) == 0) AbsorbFreeFollowers(next);
  }
  return kOk;
}

FarPtr ListOfLists() { return FarPtr{kListOfListsOffset, kDosDataSegment}; }

u16 FirstMcb() {
  Machine();
  return ReadWord(kDosDataSegment, u16(kListOfListsOffset - 2));
}

u16 CurrentPsp() { return Machine().currentPsp; }
void SetCurrentPsp(u16 psp) { Machine().currentPsp = psp; }
u16 ProgramPsp() { return Machine().programPsp; }
u16 EnvironmentSegment() { return ReadWord(ProgramPsp(), kPspEnvironment); }
u16 BlockParagraphs(u16 segment) { return SizeOf(u16(segment - 1)); }
u8* BlockBytes(u16 segment) { return Ptr(segment, 0); }

McbInfo ReadMcb(u16 mcbSegment) { return McbInfo{TypeOf(mcbSegment), OwnerOf(mcbSegment), SizeOf(mcbSegment)}; }

}  // namespace dos::pc
