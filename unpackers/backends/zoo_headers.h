// ZOO: the archive header and the chain of directory entries, read by us.
// Each entry names the next by its file offset; an entry whose next is 0
// ends the chain. Deleted entries are left out, and of several generations
// of one file (the same name and directory) only the latest is kept.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "unpackers/backends/dos_stream.h"

namespace unpack {

struct ZooEntry {
  std::string name;          // directory and name, "/" between components
  std::uint8_t method = 0;   // 0 stored, 1 LZW, 2 -lh5-
  std::uint64_t offset = 0;  // where the data starts
  std::uint32_t size = 0, packed = 0;
  std::uint16_t crc = 0;  // CRC-16 of the data
  std::uint16_t date = 0, time = 0;
  std::uint16_t version = 0;  // generation number (0: none kept)
};

// The entries of the archive in stored order; false with the reason when
// the headers are broken (entries read before the break stay in entries).
// notZoo tells a file that is no ZOO archive at all.
bool ReadZooDirectory(DosStream& file, std::vector<ZooEntry>& entries, std::string& error, bool& notZoo);

}  // namespace unpack
