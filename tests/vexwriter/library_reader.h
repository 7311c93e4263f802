// Reads what the writer wrote with the VEX decoder library, in process: the
// archive and its volumes from host files, every entry decoded and checked
// against its stored CRC, the comments decoded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace libread {

using Bytes = std::vector<std::uint8_t>;

struct Entry {
  std::string name;  // as stored, "\" between components
  bool directory = false;
  Bytes data;
  bool crcOk = false;  // whole and with the stored CRC
  std::string comment;
};

struct Archive {
  bool opened = false;   // the main header was found
  bool damaged = false;  // a broken header or a missing volume
  std::vector<Entry> entries;
  std::string comment;
  std::string authenticity;
  std::uint32_t creation = 0;  // DOS time (low word) and date (high word)
};

// path: the first volume (its directory holds the others, named as the
// writer names them); password: for encrypted entries ("" none).
Archive Read(const std::string& path, const std::string& password = "");

// Entries whose CRC was right.
int CountOk(const Archive& a);

}  // namespace libread
