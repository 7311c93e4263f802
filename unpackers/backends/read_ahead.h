// One read-ahead window over an archive file for our header walkers: the
// bytes at a cursor are served from memory, and the file is read only when
// the cursor leaves the window (one seek and one read for many fields, not
// a seek and a read per field).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "unpackers/backends/dos_stream.h"

namespace unpack {

class ReadAhead {
 public:
  explicit ReadAhead(DosStream& file, std::size_t window = 64 * 1024) : file_(file), window_(window) {}

  // Forgets what was read (the stream was opened anew).
  void Reset() {
    bytes_.clear();
    start_ = at_ = 0;
  }
  // Puts the cursor at a file offset; nothing is read yet.
  void Seek(std::uint64_t offset) { at_ = offset; }
  std::uint64_t Position() const { return at_; }
  // The n bytes at the cursor, valid until the next call; nullptr when the
  // file ends (or cannot be read) before them.
  const unsigned char* Ahead(std::size_t n);
  // Moves the cursor on by n bytes.
  void Consume(std::uint64_t n) { at_ += n; }
  // Ahead(n) and, when they are there, Consume(n).
  const unsigned char* Take(std::size_t n) {
    const unsigned char* p = Ahead(n);
    if (p) at_ += n;
    return p;
  }

 private:
  DosStream& file_;
  std::size_t window_;
  std::vector<unsigned char> bytes_;
  std::uint64_t start_ = 0;  // file offset of bytes_[0]
  std::uint64_t at_ = 0;
};

}  // namespace unpack
