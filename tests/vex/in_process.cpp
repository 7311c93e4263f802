#include "in_process.h"

#include <cstdlib>

#include "dos/names/drive_table.h"
#include "vex/decoder/crc.h"
#include "vex/dictionary.h"
#include "vex/file_decoder.h"
#include "vex/reader.h"
#include "vex/state.h"

namespace vextest {

TempDrive::TempDrive() : dir_(MakeTempDir()) {
  std::string spec = "D=" + dir_;
  setenv("DOSDRIVES", spec.c_str(), 1);
  dos::ReloadDriveTable();
}

TempDrive::~TempDrive() {
  vex::CloseArchive();
  RemoveTree(dir_);
}

void PrepareDecoder() {
  static bool done = false;
  static std::uint8_t buffer[vex::kIoBufferSize];
  if (done) return;
  vex::BuildCrcTable();
  vex::IoBuffer = buffer;
  vex::ReserveMemory();
  done = true;
}

Decoded DecodeFirstFile(const std::string& name) {
  PrepareDecoder();
  Decoded d;
  vex::ErrorCode = 0;
  vex::NotExtracting = true;
  vex::ResetFirstFile();
  std::string path = "D:\\" + name;
  d.opened = vex::OpenArchive(path.c_str(), true);
  if (!d.opened) return d;
  while ((d.headerRead = vex::ReadNextHeader(true)) && vex::HeaderType() != vex::kFileHeader) {
  }
  if (!d.headerRead) return d;
  vex::StartFile();
  for (int guard = 0; guard < 100000 && vex::ErrorCode == 0; ++guard) {
    std::uint32_t n = vex::DecompressChunk(vex::IoBuffer, vex::kIoBufferSize);
    if (n == 0) break;
    d.chunks.push_back(n);
    d.data.insert(d.data.end(), vex::IoBuffer, vex::IoBuffer + n);
  }
  d.crc = vex::FileCrc();
  d.errorCode = vex::ErrorCode;
  vex::CloseArchive();
  return d;
}

}  // namespace vextest
