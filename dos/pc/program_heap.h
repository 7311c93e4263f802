// The program's heap, kept at the end of its own memory block the way a
// real-mode run time keeps it: it starts after the image (HeapOrg), grows
// upwards to the top of heap (HeapPtr) and may reach the block's end
// (HeapEnd). Freed pieces below the top go to a free list.
#pragma once
#include "dos/pc/address_space.h"
#include "dos/types.h"

namespace dos::pc {

// Allocates `bytes` (rounded up to 8) from the heap; false when no free
// piece is large enough. The pointer is normalised (offset below 16).
bool HeapAllocate(u32 bytes, FarPtr& where);
// Returns a piece (same size as allocated) to the heap.
void HeapRelease(FarPtr where, u32 bytes);

u32 HeapLargestFree();  // MaxAvail: largest piece that can be allocated
u32 HeapTotalFree();    // MemAvail

// Paragraphs from the PSP to the current top of heap, rounded up: the size
// the program block can shrink to without cutting into used heap.
u16 HeapTopParagraphs();
// Paragraphs from the PSP to the heap's end: the block's full size.
u16 HeapEndParagraphs();
// Keeps the heap inside the program block after the block could not be
// grown back: lowers the heap's end to the block's current end.
void HeapClampToBlock();

}  // namespace dos::pc
