// A ZIP member of a method libarchive does not decode (Shrink, Reduce,
// Implode, Deflate64), read by us from its local header on: the data found,
// deciphered when it is encrypted (traditional encryption), decoded by
// zipmethods/ and checked against the directory's CRC and size.
#pragma once
#include <memory>
#include <string>

#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/zip_directory.h"
#include "unpackers/engine/backend.h"

namespace unpack {

class ZipOldMember {
 public:
  ZipOldMember(DosStream& file, const ZipEntry& entry) : file_(file), entry_(entry) {}

  // Finds the data after the local header; kDamaged or kUnsupported (error
  // set) when it cannot be read.
  Status Open(std::string& error);
  bool Encrypted() const { return flags_ & 0x0001; }
  // True when the password passes the encryption header's check byte.
  bool PasswordFits(const std::string& password);
  // Decodes (deciphering with the password that fitted) into the sink.
  Status Decode(DataSink& sink, std::string& error);

 private:
  DosStream& file_;
  const ZipEntry& entry_;
  std::uint16_t flags_ = 0;
  std::uint64_t data_ = 0;  // file offset of the data
  std::string password_;
};

}  // namespace unpack
