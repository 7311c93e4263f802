// The resident part of the swap engine: what runs from the first 58h
// paragraphs of QX's block while the rest of QX is on the swap medium.
#pragma once
#include <cstdint>

#include "qx/swap/engine.h"
#include "qx/swap/media.h"

// Shrinks QX to the resident part, frees its other blocks, runs the child
// named at PSP:BCh with the tail at PSP:10Eh, puts the standard handles back,
// grows the block again and reads everything back in. Ends QX with exit code
// 255 when it cannot be restored. Returns the DOS error of the start (0 when
// the child ran) and the child's termination word.
std::uint16_t RunResidentPart(SwapStream& stream, const BlockDescriptor& own, const int savedStd[3],
                              std::uint16_t& termWord);

// Puts each standard handle back from its saved duplicate (-1 = left as it
// is) and closes the duplicate.
void RestoreStandardHandles(const int savedStd[3]);

// Recreates a memory block at exactly its old MCB segment with its old size,
// walking on from `from`. False when the memory there is not free.
bool RestoreBlock(std::uint16_t from, std::uint16_t mcb, std::uint16_t size);
