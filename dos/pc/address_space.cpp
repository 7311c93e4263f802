// Byte, word and block access to the 1 MB address space; interrupt vectors.
#include "dos/pc/address_space.h"

#include <algorithm>
#include <cstring>
#include "dos/pc/machine_state.h"

namespace dos::pc {

u8* LinearPtr(u32 linear) { return Machine().memory.data() + std::min(linear, kAddressSpaceSize - 1); }

u8* Ptr(u16 segment, u16 offset) { return LinearPtr(Linear(segment, offset)); }

u8 ReadByte(u16 segment, u16 offset) { return *Ptr(segment, offset); }

u16 ReadWord(u16 segment, u16 offset) {
  const u8* p = Ptr(segment, offset);
  return u16(p[0] | (p[1] << 8));
}

u32 ReadDword(u16 segment, u16 offset) {
  const u8* p = Ptr(segment, offset);
  return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}

void WriteByte(u16 segment, u16 offset, u8 value) { *Ptr(segment, offset) = value; }

void WriteWord(u16 segment, u16 offset, u16 value) {
  u8* p = Ptr(segment, offset);
  p[0] = u8(value);
  p[1] = u8(value >> 8);
}

void WriteDword(u16 segment, u16 offset, u32 value) {
  WriteWord(segment, offset, u16(value));
  WriteWord(segment, u16(offset + 2), u16(value >> 16));
}

void ReadBytes(u16 segment, u16 offset, void* out, u32 count) {
  u32 at = Linear(segment, offset);
  u32 n = at >= kAddressSpaceSize ? 0 : std::min(count, kAddressSpaceSize - at);
  if (n) std::memcpy(out, Machine().memory.data() + at, n);
  if (n < count) std::memset(static_cast<u8*>(out) + n, 0, count - n);
}

void WriteBytes(u16 segment, u16 offset, const void* in, u32 count) {
  u32 at = Linear(segment, offset);
  u32 n = at >= kAddressSpaceSize ? 0 : std::min(count, kAddressSpaceSize - at);
  if (n) std::memcpy(Machine().memory.data() + at, in, n);
}

FarPtr GetVector(u8 number) { return FarPtr{ReadWord(0, u16(number * 4)), ReadWord(0, u16(number * 4 + 2))}; }

void SetVector(u8 number, FarPtr target) {
  WriteWord(0, u16(number * 4), target.offset);
  WriteWord(0, u16(number * 4 + 2), target.segment);
}

}  // namespace dos::pc
