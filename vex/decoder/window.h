// The LZ decoder's dictionary: a ring of 2^RingBits bytes and, when the
// dictionary is larger than the ring, a far store of 16 KB pages that
// receives every completed page of the ring, so that matches may reach
// further back than the ring. The memory is the owner's: DEVEX gives the
// ring from its DOS memory and an EMS/XMS far store, an in-process reader a
// ring of the whole dictionary and no far store.
#pragma once
#include <cstdint>

namespace vex {

constexpr std::uint32_t kPageSize = 16384;

class FarStore {
 public:
  virtual ~FarStore() = default;
  // Copies the completed ring page at ringOffset (page-aligned) to far page `page`.
  virtual void SavePage(std::uint32_t page, std::uint32_t ringOffset) = 0;
  // The length bytes (at most 259) at absolute dictionary position src, which
  // may run from one far page into the next; valid until the next call.
  virtual const std::uint8_t* Fetch(std::uint32_t src, std::uint32_t length) = 0;
};

struct Window {
  std::uint8_t* Ring = nullptr;  // RingSize bytes
  std::uint32_t RingSize = 0;
  std::uint32_t RingMask = 0;  // RingSize - 1
  int RingBits = 0;
  int DictBits = 0;  // the largest dictionary a file may use
  std::uint32_t DictSize = 0;
  FarStore* Far = nullptr;
  std::uint32_t Pos = 0;        // write position in the ring
  std::uint32_t PageFill = 0;   // bytes since the last page boundary
  std::uint32_t PageIndex = 0;  // far page of the ring's current page

  // Takes ring (2^ringBits bytes); dictBits is at least ringBits, and more
  // only with a far store.
  void Attach(std::uint8_t* ring, int ringBits, int dictBits, FarStore* far);
  // The far store is in use: matches may come from beyond the ring. Without
  // one, DictBits may still be larger than RingBits when the ring holds every
  // distance the format can send (2^22).
  bool Extended() const { return Far && DictBits > RingBits; }
  // Resets the write position and the page state (start of a dictionary).
  void Reset();
  // Runs when PageFill has reached a page: hands the completed page to the
  // far store and counts the page.
  void PageFlush();
  // Copies a match whose source lies further back than the ring.
  void FarCopy(std::uint32_t distance, std::uint32_t length);
};

}  // namespace vex
