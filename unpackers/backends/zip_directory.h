// A ZIP archive's central directory, read by us: what libarchive does not
// tell (packed sizes, methods), and where the data of each member lies for
// the methods our own decoders read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "unpackers/backends/dos_stream.h"
#include "unpackers/engine/backend.h"

namespace unpack {

struct ZipEntry {
  std::string name;               // as stored
  std::uint64_t packed = 0;       // data size, with an encryption header
  std::uint64_t size = 0;         // unpacked size
  std::uint64_t localHeader = 0;  // file offset of the local header
  std::uint32_t crc = 0;
  std::uint16_t method = 0;  // the real one (an AES entry's from its extra field)
  std::uint16_t flags = 0;
  std::uint16_t time = 0;
  bool used = false;
};

class ZipDirectory {
 public:
  // Reads the directory (ZIP64 records too; an archive with data before it,
  // such as a self-extractor's, is taken with its offsets moved to match).
  void Read(DosStream& file);
  // The next entry of the member's name, in the order of the local
  // headers (libarchive's order); fills member.packed and member.method.
  // nullptr when the directory has no such entry.
  const ZipEntry* Fill(Member& member);

 private:
  std::vector<ZipEntry> entries_;
};

// The listing's name of a ZIP method.
const char* ZipMethodName(std::uint16_t method);

}  // namespace unpack
