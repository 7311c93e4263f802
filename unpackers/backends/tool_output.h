// For backends that decode through a host program: a private directory the
// program writes into, and reading a file it wrote there back into a sink,
// whole and checked against the archive's own CRCs (the program's word is
// not taken for it).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "unpackers/backends/backend.h"

namespace unpack {

// A private directory, removed with all it holds when the object goes.
class PrivateDir {
 public:
  PrivateDir() = default;
  PrivateDir(const PrivateDir&) = delete;
  PrivateDir& operator=(const PrivateDir&) = delete;
  ~PrivateDir() { Remove(); }
  bool Make();
  void Remove();
  bool Made() const { return !name_.empty(); }
  // The DOS name of an entry in it, from a stored name with "/".
  std::string Entry(const std::string& stored) const;
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// A part of a member's data with its own check (a member split over
// volumes has one per volume).
struct Piece {
  std::uint64_t offset = 0, size = 0;
  std::uint32_t crc = 0;
};

enum class Check { kCrc32, kCrc16 };

// Copies the DOS file (never a link) to the sink when its size and every
// piece's CRC are as the archive says: kOk; a missing, short, long or
// failing file gives kDamaged, a refused write kSinkFailed. Nothing reaches
// the sink before the whole file passed, so a failed member leaves no bytes.
// With trailerAllowed, bytes after size are left out (a program that ends
// its output with a form feed).
Status CopyChecked(const std::string& dosFile, std::uint64_t size, const std::vector<Piece>& pieces, Check check,
                   DataSink& sink, bool trailerAllowed = false);

// CRC-16 (polynomial A001h, as ARC files carry it) of data, continuing crc.
std::uint16_t Crc16(std::uint16_t crc, const void* data, std::size_t size);

}  // namespace unpack
