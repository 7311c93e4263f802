// The swap stream on its medium: EMS pages through physical page 0, an XMS
// block at a growing offset, or the swap file in pieces of 32 KB.
#pragma once
#include <cstdint>

#include "qx/swap/engine.h"

class SwapStream {
 public:
  explicit SwapStream(const SwapParameterBlock& params) : params_(params) {}
  // Copies bytes of conventional memory (at a linear address) to the medium
  // at the stream position, or back. False on any failure.
  bool Write(std::uint32_t linear, std::uint32_t bytes);
  bool Read(std::uint32_t linear, std::uint32_t bytes);
  // Back to the stream's start for swapping in; the file is opened again,
  // read-only, under its saved name.
  bool StartReading();
  bool CloseFile();
  // EMS: unmaps physical page 0 so that the last page is written back.
  void UnmapFrame();
  // Gives the medium back: EMS pages, XMS block, or the swap file (closed
  // and deleted).
  void Release();

 private:
  // Both directions; toMedium: from conventional memory to the medium.
  bool Copy(std::uint32_t linear, std::uint32_t bytes, bool toMedium);
  bool EmsCopy(std::uint32_t linear, std::uint32_t bytes, bool toMedium);
  bool XmsCopy(std::uint32_t linear, std::uint32_t bytes, bool toMedium);
  bool FileCopy(std::uint32_t linear, std::uint32_t bytes, bool toMedium);

  const SwapParameterBlock& params_;
  std::uint32_t position_ = 0;
  std::uint16_t fileHandle_ = 0xFFFF;
  bool fileOpen_ = false;
};
