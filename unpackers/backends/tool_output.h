// For backends that decode through a host program: a private directory the
// program writes into, and reading a file it wrote there back into a sink,
// whole and checked against the archive's own CRCs (the program's word is
// not taken for it).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "unpackers/engine/backend.h"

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
  // True unless the file system it lies in has fewer than bytes free (what
  // the files to be written there take, each counted in whole 4 KiB blocks).
  bool HasRoomFor(std::uint64_t bytes) const;

 private:
  std::string name_;
};

class DosStream;

// A file written into the private directory for the program to read (a
// copy of an archive, or of a part of one). Closed when the object goes.
class InputCopy {
 public:
  InputCopy() = default;
  InputCopy(const InputCopy&) = delete;
  InputCopy& operator=(const InputCopy&) = delete;
  ~InputCopy();
  bool Create(const std::string& dosName);
  bool Put(const void* data, std::size_t size);
  // Copies size bytes of the archive file from offset.
  bool PutFrom(DosStream& from, std::uint64_t offset, std::uint64_t size);
  bool Close();
  // A write came up short: the file system is full.
  bool Short() const { return short_; }

 private:
  std::uint16_t handle_ = 0;
  bool open_ = false, short_ = false;
  std::vector<unsigned char> buffer_;
};

// What a backend says when the private directory has no room.
constexpr const char* kNoRoomText = "no room in TMPDIR";

// The room a file of size bytes takes, in whole blocks.
constexpr std::uint64_t Blocks(std::uint64_t size) { return (size + 4095) / 4096 * 4096 + 4096; }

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

// CRC-16 (polynomial A001h, as ARC and LHA files carry it) of data, continuing crc.
std::uint16_t Crc16(std::uint16_t crc, const void* data, std::size_t size);

}  // namespace unpack
