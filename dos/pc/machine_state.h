// Internal: the one emulated PC of this process. Every public service calls
// Machine() first, which builds the PC from the profile on first use.
#pragma once
#include <array>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>
#include "dos/pc/address_space.h"
#include "dos/pc/profile.h"
#include "dos/types.h"

namespace dos::pc {

struct EmsHandleState {
  bool inUse = false;
  std::vector<std::vector<u8>> pages;  // logical pages, 16 KB each
};

struct EmsMapping {
  bool mapped = false;
  u16 handle = 0;
  u16 logical = 0;
};

struct XmsBlock {
  bool inUse = false;
  u32 kb = 0;
  std::vector<u8> bytes;
};

struct HeapPiece {
  u32 linear = 0;
  u32 size = 0;
};

// Storage that reads as zero until written, taken zeroed from the host
// (calloc) and left untouched by the vector: the host gives the pages of a
// megabyte only as they are first written, so a PC costs the pages its
// programs use.
template <typename T>
struct ZeroedStorage {
  using value_type = T;
  ZeroedStorage() = default;
  template <typename U>
  ZeroedStorage(const ZeroedStorage<U>&) noexcept {}
  T* allocate(std::size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }
  // A new element keeps the zero calloc gave it.
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const ZeroedStorage<U>&) const noexcept {
    return true;
  }
};

struct MachineState {
  MachineProfile profile;
  std::vector<u8, ZeroedStorage<u8>> memory;  // kAddressSpaceSize bytes and a guard zone
  u16 currentPsp = 0;
  u16 programPsp = 0;
  // Program heap (linear addresses inside the program block).
  u32 heapOrg = 0, heapPtr = 0, heapEnd = 0;
  std::vector<HeapPiece> heapFree;  // sorted by address, never adjacent
  // EMS.
  u16 emsTotalPages = 0;
  std::vector<EmsHandleState> emsHandles;  // index = handle
  std::array<EmsMapping, 4> emsFrame{};
  // XMS.
  u32 xmsTotalKb = 0;
  std::vector<XmsBlock> xmsBlocks;  // index = handle (0 unused)
};

MachineState& Machine();

// Builders of the parts, run by Machine() on first use and by ResetMachine.
void BuildLowMemory(MachineState& m);  // IVT, BIOS data, DOS data, drivers
void BuildArena(MachineState& m);      // MCB chain, PSP, environment, heap
void BuildExpandedMemory(MachineState& m);
void BuildExtendedMemory(MachineState& m);
void BuildScreen(MachineState& m);
void LoadChildKeys();  // DOSKEYS into the ring (keyboard.cpp)

// The top of conventional memory (first segment past it).
inline u16 ConventionalTop(const MachineState& m) { return u16(u32(m.profile.conventionalKb) * 64u); }

}  // namespace dos::pc
