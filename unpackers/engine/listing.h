// The listing table: one row per member, then the totals.
#pragma once
#include <cstdint>
#include <string>

#include "unpackers/engine/backend.h"

namespace unpack {

class Listing {
 public:
  // The heading (with the archive's name above it).
  void Begin(const std::string& archive);
  void Row(const Member& member);
  void End();

 private:
  std::uint64_t size_ = 0, packed_ = 0;
  unsigned files_ = 0;
};

// Ratio as the listing shows it: the share saved, 0 to 100 (packed larger
// than the size gives 0).
unsigned SavedPercent(std::uint64_t size, std::uint64_t packed);
// "mm-dd-yy  hh:mm" of a DOS date and time.
std::string DateTimeText(std::uint16_t date, std::uint16_t time);

}  // namespace unpack
