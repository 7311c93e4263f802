// Dictionary memory: the conventional ring of the LZ decoder and, with EMS or
// XMS present, a far store of 16 KB pages that receives every completed page
// of the ring so that matches may reach further back than the ring.
#pragma once
#include <cstdint>

namespace vex {

constexpr std::uint32_t kPageSize = 16384;
constexpr int kMaxFarPages = 64;

extern std::uint8_t* Ring;          // RingSize bytes in one DOS memory block
extern std::uint32_t RingSize;
extern std::uint32_t RingMask;      // RingSize - 1
extern int RingBits;
extern int DictBits;
extern std::uint32_t DictSize;
extern int FarPages;
extern std::uint32_t DictPos;       // write position in the ring
extern std::uint32_t PageFill;      // bytes since the last page boundary
extern std::uint32_t PageIndex;     // far page of the ring's current page

// Reserves EMS, XMS and the ring and reports the far memory in use.
// False when not even the smallest ring can be had.
bool ReserveMemory();
void ReleaseMemory();
// Resets the write position and the page state (start of a dictionary).
void ResetDictionary();
void PageFlush();
// Copies a match whose source lies further back than the ring.
void FarCopy(std::uint32_t distance, std::uint32_t length);
bool ExtendedMode();

}  // namespace vex
