// Conventional memory: the DOS memory-control-block chain and the memory
// services of INT 21h, plus this program's PSP, environment and own block.
//
// The arena is set up on first use: a parent command interpreter block (its
// PSP is this program's parent), the program's environment block
// (dos::EnvironmentBlock()), the program's block (PSP + image + heap, sizes
// from the profile) and the free rest as the "Z" block.
//
// MCB layout (one paragraph before the block): 0 type 'M' or 'Z', 1 owner
// PSP (0 = free, 8 = DOS), 3 size in paragraphs, 8 name (8 bytes).
#pragma once
#include "dos/pc/address_space.h"
#include "dos/types.h"

namespace dos::pc {

// INT 21h 48h: allocate `paragraphs` (first fit, owner = current PSP).
// On kInsufficientMemory `largest` holds the largest free block; on
// kMcbDestroyed the chain is broken.
u16 AllocateMemory(u16 paragraphs, u16& segment, u16& largest);
// INT 21h 49h: free the block at `segment` (the segment after its MCB).
// kInvalidBlock when no valid MCB stands before it; kMcbDestroyed.
u16 FreeMemory(u16 segment);
// INT 21h 4Ah: resize the block at `segment`, merging following free
// blocks when growing. kInsufficientMemory with `largest` = the largest size
// the block could get; kInvalidBlock; kMcbDestroyed.
u16 ResizeMemory(u16 segment, u16 paragraphs, u16& largest);

// INT 21h 52h: the list of lists; the word at offset - 2 is the first MCB.
FarPtr ListOfLists();
u16 FirstMcb();

// INT 21h 62h / 50h: the current PSP.
u16 CurrentPsp();
void SetCurrentPsp(u16 psp);

// The program's own block = its PSP segment; its MCB is ProgramPsp() - 1.
u16 ProgramPsp();
u16 EnvironmentSegment();          // as stored at PSP:2Ch
u16 BlockParagraphs(u16 segment);  // size from the block's MCB
// Raw bytes of a block (segment:0000); valid for the block's size.
u8* BlockBytes(u16 segment);

// MCB fields, for code that walks the chain itself.
struct McbInfo {
  u8 type = 0;  // 'M' or 'Z'
  u16 owner = 0;
  u16 size = 0;  // paragraphs
};
McbInfo ReadMcb(u16 mcbSegment);

// PSP field offsets the programs read.
inline constexpr u16 kPspTopOfMemory = 0x02;
inline constexpr u16 kPspParent = 0x16;
inline constexpr u16 kPspHandleTable = 0x18;  // 20 bytes
inline constexpr u16 kPspEnvironment = 0x2C;
inline constexpr u16 kPspHandleCount = 0x32;    // word
inline constexpr u16 kPspHandlePointer = 0x34;  // far pointer
inline constexpr u16 kPspCommandTail = 0x80;    // count, bytes, CR

}  // namespace dos::pc
