#include "vex/decoder/window.h"

#include <cstring>

namespace vex {

void Window::Attach(std::uint8_t* ring, int ringBits, int dictBits, FarStore* far) {
  Ring = ring;
  RingBits = ringBits;
  RingSize = 1u << ringBits;
  RingMask = RingSize - 1;
  DictBits = dictBits;
  DictSize = 1u << dictBits;
  Far = far;
  Reset();
}

void Window::Reset() {
  Pos = 0;
  PageIndex = 0;
  PageFill = 0;
}

void Window::PageFlush() {
  if (Extended()) {
    // Pos may already stand up to 258 bytes into the next page.
    std::uint32_t page = ((Pos - 16300) & RingMask) & ~(kPageSize - 1);
    Far->SavePage(PageIndex, page);
  }
  PageIndex = (PageIndex + 1) % (DictSize / kPageSize);
  PageFill %= kPageSize;
}

void Window::FarCopy(std::uint32_t distance, std::uint32_t length) {
  if (!Extended()) {
    // No far store: the ring is the whole dictionary; the source wraps in it.
    std::uint32_t src = (Pos - distance) & RingMask;
    for (std::uint32_t k = 0; k < length; ++k) Ring[(Pos + k) & RingMask] = Ring[(src + k) & RingMask];
    Pos = (Pos + length) & RingMask;
    return;
  }
  std::uint32_t absolute = PageIndex * kPageSize + (Pos % kPageSize);
  const std::uint8_t* bytes = Far->Fetch((absolute - distance) & (DictSize - 1), length);
  std::uint32_t head = RingSize - Pos;
  if (head >= length) {
    std::memcpy(Ring + Pos, bytes, length);
  } else {
    std::memcpy(Ring + Pos, bytes, head);
    std::memcpy(Ring, bytes + head, length - head);
  }
  Pos = (Pos + length) & RingMask;
}

}  // namespace vex
