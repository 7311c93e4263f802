// QX's own memory block around a child run: the free part of the heap goes
// to DOS before the child starts and comes back afterwards.
#pragma once
#include <cstdint>

// True when the heap's largest free piece is at least `bytes`.
bool HeapHasRoom(std::uint32_t bytes);
// Shrinks the program's block to end at the top of the heap. fullSize gets
// the block's full size (up to the heap's end). 0 or the DOS error.
std::uint16_t ShrinkProgramBlock(std::uint16_t& fullSize);
// Grows the block back to fullSize. 0 or the DOS error; on an error the heap
// is kept inside the block QX still owns.
std::uint16_t GrowProgramBlock(std::uint16_t fullSize);
