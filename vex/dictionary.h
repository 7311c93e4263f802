// Dictionary memory of DEVEX: the conventional ring of the LZ decoder in one
// DOS memory block and, with EMS or XMS present, the far store of 16 KB
// pages behind it (see window.h).
#pragma once
#include <cstdint>

#include "vex/decoder/window.h"

namespace vex {

constexpr int kMaxFarPages = 64;

// Reserves EMS, XMS and the ring, reports the far memory in use and gives
// them to DictionaryWindow(). False when not even the smallest ring can be had.
bool ReserveMemory();
void ReleaseMemory();
// The dictionary of the run's decoder.
Window& DictionaryWindow();

}  // namespace vex
