// An archive file opened through the DOS file services, with the callbacks
// libarchive reads it by.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct archive;

namespace unpack {

class DosStream {
 public:
  DosStream();
  ~DosStream();
  // 0 or the DOS error.
  std::uint16_t Open(const std::string& dosName);
  void Close();
  bool IsOpen() const { return open_; }
  // From now on the stream begins at offset of the file (an archive behind
  // a self-extractor's program): every offset, seek and size counts from
  // there.
  bool SetStart(std::uint64_t offset);
  // Reads up to size bytes at offset (for header peeks); the count read.
  std::size_t ReadAt(std::uint64_t offset, void* data, std::size_t size);
  std::uint64_t Size();
  // The file's DOS date and time; false if unknown.
  bool FileTime(std::uint16_t& time, std::uint16_t& date);
  // From now on the stream hands out the inflated bytes of the gzip data
  // in the file (several members one after the other), each member's CRC
  // and length checked at its end: a failed check is a read error.
  // libarchive's own gzip reader does not check them.
  void InflateGzip();
  bool Inflating() const { return inflater_ != nullptr; }
  // The gzip data was read to its end, checked, and held no bytes.
  bool InflatedNothing() const;

  // Hands the stream to libarchive (archive_read_open with read, skip, seek).
  int AttachTo(archive* a);

  // The callbacks' work: the next block (its size, -1 on a read error and
  // the DOS error in err), a forward skip, a seek (whence 0, 1, 2).
  long Fill(const void** block, std::uint16_t& err);
  // Why the last Fill failed.
  const std::string& FillError() const { return lastError_; }
  std::int64_t Skip(std::int64_t request);
  bool SeekTo(std::int64_t offset, int whence, std::uint64_t& position);

 private:
  struct Inflater;
  long FillInflated(const void** block, std::string& error);

  std::uint16_t handle_ = 0;
  std::uint64_t start_ = 0;
  std::unique_ptr<Inflater> inflater_;
  std::string lastError_;
  bool open_ = false;
  std::vector<char> buffer_;
};

}  // namespace unpack
