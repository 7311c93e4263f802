// EMS 4.0 driver model. Logical pages live in host buffers; the page frame
// holds copies that are written back when the physical page is remapped.
#include "dos/pc/ems.h"

#include <cstring>
#include <new>
#include "dos/pc/address_space.h"
#include "dos/pc/machine_state.h"

namespace dos::pc {
namespace {

constexpr u8 kEmsOk = 0x00;
constexpr u8 kEmsInvalidHandle = 0x83;
constexpr u8 kEmsUndefinedFunction = 0x84;
constexpr u8 kEmsNoHandles = 0x85;
constexpr u8 kEmsMorePagesThanExist = 0x87;
constexpr u8 kEmsMorePagesThanFree = 0x88;
constexpr u8 kEmsZeroPages = 0x89;
constexpr u8 kEmsLogicalPageRange = 0x8A;
constexpr u8 kEmsPhysicalPageRange = 0x8B;
constexpr u16 kEmsMaxHandles = 255;
constexpr const char kDeviceName[] = "EMMXXXX0";

bool DriverLoaded() { return Machine().profile.emsKb > 0; }

u8* FramePage(u8 physical) { return Ptr(u16(kEmsFrameSegment + physical * (kEmsPageSize / 16)), 0); }

bool ValidHandle(const MachineState& m, u16 handle) {
  return handle < m.emsHandles.size() && m.emsHandles[handle].inUse;
}

u16 AllocatedPages(const MachineState& m) {
  u32 n = 0;
  for (const EmsHandleState& h : m.emsHandles)
    if (h.inUse) n += u32(h.pages.size());
  return u16(n);
}

// Stores the frame copy of a physical page back into its logical page.
void WriteBack(MachineState& m, u8 physical) {
  EmsMapping& map = m.emsFrame[physical];
  if (!map.mapped) return;
  std::memcpy(m.emsHandles[map.handle].pages[map.logical].data(), FramePage(physical), kEmsPageSize);
}

}  // namespace

void BuildExpandedMemory(MachineState& m) {
  m.emsTotalPages = u16(m.profile.emsKb / 16);
  m.emsHandles.assign(1, EmsHandleState{true, {}});  // handle 0: the system's
  m.emsFrame = {};
  if (m.profile.emsKb == 0) return;
  // Device driver header with the name at 0Ah; INT 67h enters at 12h.
  u32 header = Linear(kEmsDriverSegment, 0);
  std::memcpy(&m.memory[header + 0x0A], kDeviceName, 8);
  m.memory[header + 0x12] = 0xCF;
  m.memory[0x67 * 4] = 0x12;
  m.memory[0x67 * 4 + 1] = 0;
  m.memory[0x67 * 4 + 2] = u8(kEmsDriverSegment);
  m.memory[0x67 * 4 + 3] = u8(kEmsDriverSegment >> 8);
}

bool EmsDevicePresent() {
  FarPtr v = GetVector(0x67);
  return std::memcmp(Ptr(v.segment, 0x0A), kDeviceName, 8) == 0;
}

u8 EmsStatus() { return DriverLoaded() ? kEmsOk : kEmsUndefinedFunction; }

u8 EmsGetPageFrame(u16& segment) {
  if (!DriverLoaded()) return kEmsUndefinedFunction;
  segment = kEmsFrameSegment;
  return kEmsOk;
}

u8 EmsGetPageCounts(u16& unallocated, u16& total) {
  MachineState& m = Machine();
  if (!DriverLoaded()) return kEmsUndefinedFunction;
  total = m.emsTotalPages;
  unallocated = u16(total - AllocatedPages(m));
  return kEmsOk;
}

u8 EmsAllocatePages(u16 pages, u16& handle) {
  MachineState& m = Machine();
  if (!DriverLoaded()) return kEmsUndefinedFunction;
  if (pages == 0) return kEmsZeroPages;
  if (pages > m.emsTotalPages) return kEmsMorePagesThanExist;
  if (pages > m.emsTotalPages - AllocatedPages(m)) return kEmsMorePagesThanFree;
  u16 h = 1;
  while (h < m.emsHandles.size() && m.emsHandles[h].inUse) ++h;
  if (h > kEmsMaxHandles) return kEmsNoHandles;
  if (h == m.emsHandles.size()) m.emsHandles.emplace_back();
  try {
    m.emsHandles[h].pages.assign(pages, std::vector<u8>(kEmsPageSize, 0));
  } catch (const std::bad_alloc&) {
    m.emsHandles[h].pages.clear();
    return kEmsMorePagesThanFree;
  }
  m.emsHandles[h].inUse = true;
  handle = h;
  return kEmsOk;
}

u8 EmsMapPage(u8 physicalPage, u16 logicalPage, u16 handle) {
  MachineState& m = Machine();
  if (!DriverLoaded()) return kEmsUndefinedFunction;
  if (!ValidHandle(m, handle)) return kEmsInvalidHandle;
  if (physicalPage > 3) return kEmsPhysicalPageRange;
  const bool unmap = logicalPage == 0xFFFF;
  if (!unmap && logicalPage >= m.emsHandles[handle].pages.size()) return kEmsLogicalPageRange;
  WriteBack(m, physicalPage);
  m.emsFrame[physicalPage].mapped = false;
  if (unmap) return kEmsOk;
  // A logical page lives in one window at a time: an older window showing
  // it hands its bytes over and keeps only a stale copy.
  for (u8 p = 0; p < 4; ++p) {
    EmsMapping& other = m.emsFrame[p];
    if (other.mapped && other.handle == handle && other.logical == logicalPage) {
      WriteBack(m, p);
      other.mapped = false;
    }
  }
  std::memcpy(FramePage(physicalPage), m.emsHandles[handle].pages[logicalPage].data(), kEmsPageSize);
  m.emsFrame[physicalPage] = EmsMapping{true, handle, logicalPage};
  return kEmsOk;
}

u8 EmsDeallocatePages(u16 handle) {
  MachineState& m = Machine();
  if (!DriverLoaded()) return kEmsUndefinedFunction;
  if (!ValidHandle(m, handle)) return kEmsInvalidHandle;
  for (EmsMapping& map : m.emsFrame)
    if (map.mapped && map.handle == handle) map.mapped = false;
  m.emsHandles[handle].pages.clear();
  m.emsHandles[handle].pages.shrink_to_fit();
  if (handle != 0) m.emsHandles[handle].inUse = false;
  return kEmsOk;
}

u8 EmsGetVersion(u8& version) {
  if (!DriverLoaded()) return kEmsUndefinedFunction;
  version = Machine().profile.emsVersion;
  return kEmsOk;
}

}  // namespace dos::pc
