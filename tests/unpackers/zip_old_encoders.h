// Encoders of the old ZIP methods, written only for the tests (no Debian
// tool writes these methods), and a writer of ZIP archives around them.
// They aim at coverage of the formats, not at good compression: the Shrink
// encoder can clear the table early and often, the others have a few
// switches that steer them onto the constructs a test needs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zipold {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& s);

struct ShrinkOptions {
  unsigned clearEvery = 0;  // also a partial clear after every N codes (0: only when full)
};
Bytes Shrink(const Bytes& data, const ShrinkOptions& options = {});

// factor 1..4 (methods 2..5).
Bytes Reduce(const Bytes& data, int factor);

// flags: bit 1 = 8 KB window, bit 2 = literal tree (as the ZIP flags).
Bytes Implode(const Bytes& data, std::uint16_t flags);

struct Deflate64Options {
  bool fixedCodes = false;           // fixed Huffman blocks, else dynamic
  bool storedFirst = false;          // a stored block of the first bytes
  std::size_t blockSize = 1u << 20;  // items per block
};
Bytes Deflate64(const Bytes& data, const Deflate64Options& options = {});

struct ZipMember {
  std::string name;
  std::uint16_t method = 0;
  std::uint16_t flags = 0;                     // general-purpose flags (bits 1, 2 for Implode)
  Bytes data;                                  // the plain bytes
  Bytes packed;                                // their packed form (the method's encoder's)
  std::string password;                        // traditional encryption when not empty
  bool descriptor = false;                     // sizes and CRC after the data (flag bit 3)
  std::uint16_t time = 0x6000, date = 0x2A21;  // DOS time and date
};

struct ZipLayout {
  std::size_t leadingBytes = 0;  // junk before the archive (offsets not moved)
  bool zip64 = false;            // sizes and offsets in ZIP64 fields and end records
};

// A whole archive: local headers and data, the directory, its end record.
Bytes WriteZip(const std::vector<ZipMember>& members, const ZipLayout& layout = {});

// Test data: seeded text-like bytes with long and short repeats.
Bytes SampleText(std::size_t size, unsigned seed);
Bytes RandomBytes(std::size_t size, unsigned seed);

}  // namespace zipold
