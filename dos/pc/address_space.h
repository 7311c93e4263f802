// The emulated PC's real-mode address space: 1 MB plus the 64 KB above it
// (so every seg:off up to FFFF:FFFF is addressable), one plain byte array.
//
// Fixed layout:
//   0000:0000  interrupt vector table (256 far pointers, offset first)
//   0040:0000  BIOS data area (keyboard ring 1Ah-3Dh, rows byte 84h ...)
//   0070:0000  DOS data; list of lists at 0070:0026 (first MCB at -2)
//   0100:0000  EMS driver header (name "EMMXXXX0" at 0Ah) when EMS exists
//   0110:0000  XMS driver entry point
//   0200:0000  first memory control block; conventional memory up to
//              the profile's size (A000:0000 for 640 KB)
//   B800:0000  80x25 colour text screen (char, attribute pairs)
//   E000:0000  EMS page frame, four 16 KB physical pages
//   F000:FF53  IRET: where unused interrupt vectors point
#pragma once
#include <cstddef>
#include "dos/types.h"

namespace dos::pc {

inline constexpr u32 kAddressSpaceSize = 0x110000;

constexpr u32 Linear(u16 segment, u16 offset) { return u32(segment) * 16u + offset; }

// Pointer to the byte at seg:off. Valid for kAddressSpaceSize - Linear()
// bytes: a block's bytes are contiguous, so code may walk them directly.
u8* Ptr(u16 segment, u16 offset);
u8* LinearPtr(u32 linear);  // linear < kAddressSpaceSize

u8 ReadByte(u16 segment, u16 offset);
u16 ReadWord(u16 segment, u16 offset);  // little endian
u32 ReadDword(u16 segment, u16 offset);
void WriteByte(u16 segment, u16 offset, u8 value);
void WriteWord(u16 segment, u16 offset, u16 value);
void WriteDword(u16 segment, u16 offset, u32 value);
// Copies between host buffers and the address space (clipped at its end).
void ReadBytes(u16 segment, u16 offset, void* out, u32 count);
void WriteBytes(u16 segment, u16 offset, const void* in, u32 count);

// Interrupt vector table (INT 21h 35h / 25h).
struct FarPtr {
  u16 offset = 0;
  u16 segment = 0;
};
// The normalised far pointer of a linear address (offset 0-15), the inverse
// of Linear.
constexpr FarPtr FarOf(u32 linear) { return FarPtr{u16(linear & 15), u16(linear >> 4)}; }
FarPtr GetVector(u8 number);
void SetVector(u8 number, FarPtr target);

// Well-known segments of the layout above.
inline constexpr u16 kBiosDataSegment = 0x0040;
inline constexpr u16 kDosDataSegment = 0x0070;
inline constexpr u16 kListOfListsOffset = 0x0026;
inline constexpr u16 kEmsDriverSegment = 0x0100;
inline constexpr u16 kXmsEntrySegment = 0x0110;
inline constexpr u16 kFirstMcbSegment = 0x0200;
inline constexpr u16 kTextScreenSegment = 0xB800;
inline constexpr u16 kEmsFrameSegment = 0xE000;
inline constexpr u16 kIretSegment = 0xF000;
inline constexpr u16 kIretOffset = 0xFF53;

}  // namespace dos::pc
