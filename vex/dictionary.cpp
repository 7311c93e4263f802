// Dictionary memory on the emulated PC: EMS pages, an XMS block and the
// conventional ring (one DOS memory block).
#include "vex/dictionary.h"

#include <cstring>

#include "dos/pc/address_space.h"
#include "dos/pc/arena.h"
#include "dos/pc/ems.h"
#include "dos/pc/xms.h"
#include "vex/console.h"
#include "vex/file_decoder.h"
#include "vex/messages.h"

namespace vex {

namespace {

Window Dictionary;
int FarPages = 0;

using namespace dos::pc;

enum class PageKind : std::uint8_t { kEms, kXms };
struct FarPage {
  PageKind kind;
  std::uint16_t emsPage;
  std::uint32_t xmsOffset;
};

FarPage PageTable[kMaxFarPages];
std::uint16_t EmsHandle = 0xFFFF;
std::uint16_t EmsFrame = 0;
std::uint16_t XmsHandle = 0xFFFF;
std::uint16_t MappedPages[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
int LastMapped = 3;
std::uint16_t RingSegment = 0;
constexpr int kSmallestRingBits = 16;  // must hold one output chunk

void ReserveEms() {
  FarPtr vector = GetVector(0x67);
  if (std::memcmp(Ptr(vector.segment, 0x0A), "EMM", 3) != 0) return;
  std::uint16_t frame, unallocated, total, handle;
  if (EmsStatus() != 0 || EmsGetPageFrame(frame) != 0 || EmsGetPageCounts(unallocated, total) != 0) return;
  std::uint16_t pages =
      unallocated < kMaxFarPages - FarPages ? unallocated : static_cast<std::uint16_t>(kMaxFarPages - FarPages);
  if (pages == 0 || EmsAllocatePages(pages, handle) != 0) return;
  EmsHandle = handle;
  EmsFrame = frame;
  for (auto& m : MappedPages) m = 0xFFFF;
  Print(kMsgUsingEms, pages * 16);
  for (int k = 0; k < pages; ++k) PageTable[FarPages + k] = {PageKind::kEms, static_cast<std::uint16_t>(k), 0};
  FarPages += pages;
}

void ReserveXms() {
  if (!XmsPresent()) return;
  XmsEntryPoint();
  std::uint16_t revision, hma, totalFree, handle;
  std::uint8_t error;
  if (XmsGetVersion(revision, hma) < 0x200) return;
  int largest = XmsQueryFree(totalFree, error);
  int avail = largest - 64;  // leave 64 KB to other programs
  if (avail < 0 || FarPages >= kMaxFarPages) return;
  int want = (kMaxFarPages - FarPages) * 16;
  if (want > avail) want = avail;
  int pages = want / 16;  // less than a page is still taken and reported
  if (XmsAllocate(static_cast<std::uint16_t>(want), handle, error) != 1) return;
  XmsHandle = handle;
  Print(kMsgUsingXms, pages * 16);
  for (int k = 0; k < pages; ++k)
    PageTable[FarPages + k] = {PageKind::kXms, 0, static_cast<std::uint32_t>(k) * kPageSize};
  FarPages += pages;
}

// The ring's size in bits, 0 when not even the smallest one can be had.
int ReserveRing() {
  for (int bits = 19; bits >= kSmallestRingBits; --bits) {
    std::uint16_t segment, largest;
    if (AllocateMemory(static_cast<std::uint16_t>((1u << bits) / 16), segment, largest) == 0) {
      RingSegment = segment;
      return bits;
    }
  }
  return 0;
}

// The frame address of EMS logical page q, mapping it round robin.
std::uint8_t* MapEmsPage(std::uint16_t q) {
  for (int p = 0; p < 4; ++p)
    if (MappedPages[p] == q) return Ptr(static_cast<std::uint16_t>(EmsFrame + p * 0x400), 0);
  LastMapped = (LastMapped + 1) & 3;
  EmsMapPage(static_cast<std::uint8_t>(LastMapped), q, EmsHandle);
  MappedPages[LastMapped] = q;
  return Ptr(static_cast<std::uint16_t>(EmsFrame + LastMapped * 0x400), 0);
}

// Conventional address of a ring offset as an XMS far pointer.
std::uint32_t RingAddress(std::uint32_t offset) {
  return XmsConventional(static_cast<std::uint16_t>(RingSegment + offset / 16),
                         static_cast<std::uint16_t>(offset % 16));
}

// Reads count bytes at offset of far page `page` into dst (conventional).
void ReadFarPage(int page, std::uint32_t offset, std::uint8_t* dst, std::uint32_t count, std::uint32_t dstLinear) {
  const FarPage& fp = PageTable[page];
  if (fp.kind == PageKind::kEms) {
    std::memcpy(dst, MapEmsPage(fp.emsPage) + offset, count);
    return;
  }
  // XMS moves are even: an odd count starts one byte earlier at both ends
  // (the byte in front of dst receives the same value), or at the block's
  // start ends one byte later.
  ExtendedMove move;
  std::uint32_t src = fp.xmsOffset + offset;
  std::uint32_t at = dstLinear;
  std::uint32_t length = count;
  if (length & 1) {
    ++length;
    if (src > 0) {
      --src;
      --at;
    }
  }
  move.length = length;
  move.sourceHandle = XmsHandle;
  move.sourceOffset = src;
  move.destHandle = 0;
  move.destOffset = XmsConventional(static_cast<std::uint16_t>(at >> 4), static_cast<std::uint16_t>(at & 15));
  std::uint8_t error;
  XmsMove(move, error);
}

// The far copy buffer: one spare byte in front of 259 data bytes and a spare
// byte behind, in a small DOS block of its own (XMS moves need a
// conventional address).
std::uint8_t* FarBuffer = nullptr;
std::uint32_t FarBufferLinear = 0;

// The EMS pages and the XMS block as the decoder's far store.
class PcFarStore : public FarStore {
 public:
  void SavePage(std::uint32_t page, std::uint32_t ringOffset) override {
    const FarPage& fp = PageTable[page];
    if (fp.kind == PageKind::kEms) {
      std::memcpy(MapEmsPage(fp.emsPage), Dictionary.Ring + ringOffset, kPageSize);
      return;
    }
    ExtendedMove move;
    move.length = kPageSize;
    move.sourceHandle = 0;
    move.sourceOffset = RingAddress(ringOffset);
    move.destHandle = XmsHandle;
    move.destOffset = fp.xmsOffset;
    std::uint8_t error;
    XmsMove(move, error);
  }

  const std::uint8_t* Fetch(std::uint32_t src, std::uint32_t length) override {
    std::uint32_t pages = Dictionary.DictSize / kPageSize;
    std::uint32_t page = src / kPageSize;
    std::uint32_t offset = src % kPageSize;
    if (offset + length <= kPageSize) {
      ReadFarPage(static_cast<int>(page), offset, FarBuffer, length, FarBufferLinear);
    } else {
      std::uint32_t first = kPageSize - offset;
      ReadFarPage(static_cast<int>(page), offset, FarBuffer, first, FarBufferLinear);
      ReadFarPage(static_cast<int>((page + 1) % pages), 0, FarBuffer + first, length - first, FarBufferLinear + first);
    }
    return FarBuffer;
  }
};

PcFarStore FarPagesStore;

}  // namespace

Window& DictionaryWindow() { return Dictionary; }

bool ReserveMemory() {
  FarPages = 0;
  ReserveEms();
  ReserveXms();
  std::uint16_t segment, largest;
  if (AllocateMemory(17, segment, largest) != 0) return false;
  FarBuffer = Ptr(segment, 1);
  FarBufferLinear = Linear(segment, 1);
  int ringBits = ReserveRing();
  if (ringBits == 0) return false;
  int farBits = 0;
  while (farBits < 30 && (1u << (farBits + 1)) <= static_cast<std::uint32_t>(FarPages) * kPageSize) ++farBits;
  int dictBits = FarPages > 0 && farBits > ringBits ? farBits : ringBits;
  Dictionary.Attach(Ptr(RingSegment, 0), ringBits, dictBits, &FarPagesStore);
  ResetFirstFile();
  return true;
}

void ReleaseMemory() {
  if (Dictionary.Ring) FreeMemory(RingSegment);
  Dictionary.Ring = nullptr;
  if (EmsHandle != 0xFFFF) EmsDeallocatePages(EmsHandle);
  EmsHandle = 0xFFFF;
  if (XmsHandle != 0xFFFF) {
    std::uint8_t error;
    XmsFree(XmsHandle, error);
  }
  XmsHandle = 0xFFFF;
  if (FarBufferLinear) FreeMemory(static_cast<std::uint16_t>((FarBufferLinear - 1) >> 4));
  FarBuffer = nullptr;
  FarBufferLinear = 0;
}

}  // namespace vex
