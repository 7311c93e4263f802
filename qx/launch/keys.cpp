// StuffKeys and ClearKeys: the BIOS keyboard buffer at 0040:001E, head word
// at 0040:001A, tail word at 0040:001C.
#include <cstdint>

#include "common/short_string.h"
#include "dos/pc/address_space.h"
#include "dos/pc/keyboard.h"
#include "qx/launch/launcher.h"

namespace {
constexpr int kMaxStuffedKeys = 15;
}

void StuffKeys(const ShortString& keys) {
  int n = keys.Length() < kMaxStuffedKeys ? keys.Length() : kMaxStuffedKeys;
  using namespace dos::pc;
  WriteWord(kBiosDataSegment, kKeyHeadWord, kKeyRingStart);
  WriteWord(kBiosDataSegment, kKeyTailWord, static_cast<dos::u16>(kKeyRingStart + 2 * n));
  for (int i = 1; i <= n; ++i) WriteWord(kBiosDataSegment, static_cast<dos::u16>(kKeyRingStart + 2 * (i - 1)), keys[i]);
}

void ClearKeys() {
  using namespace dos::pc;
  WriteWord(kBiosDataSegment, kKeyHeadWord, kKeyRingStart);
  WriteWord(kBiosDataSegment, kKeyTailWord, kKeyRingStart);
}
