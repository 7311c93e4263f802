// Runs the VEX reader and decoder inside the test process on an archive
// written to a temporary drive D:.
#pragma once
#include <string>
#include <vector>

#include "vex_fixture.h"

namespace vextest {

struct Decoded {
  bool opened = false;
  bool headerRead = false;
  std::vector<std::uint32_t> chunks;  // sizes of the chunks delivered
  Bytes data;
  std::uint32_t crc = 0;  // FileCrc at the end
  std::uint16_t errorCode = 0;
};

// Temporary directory mapped as drive D: for the life of the object.
class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  const std::string& host() const { return dir_; }
  std::string Host(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

// Prepares the reader state once (CRC table, buffers, dictionary memory).
void PrepareDecoder();
// Opens D:\name, reads the first file header and decodes the file.
Decoded DecodeFirstFile(const std::string& name);

}  // namespace vextest
