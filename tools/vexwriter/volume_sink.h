// Where the archive's volumes go: memory (BuildArchive) or host files
// (WriteArchive). Volumes are written front to back; headers written before
// their data are patched in place once the data is done, and a file may be
// taken back (cut off) to write it again another way.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tools/vexwriter/vexwriter.h"

namespace vexwriter {

class VolumeSink {
 public:
  virtual ~VolumeSink() = default;
  // Starts volume number Count() and makes it the current one.
  virtual bool StartVolume() = 0;
  virtual bool Append(const std::uint8_t* bytes, std::size_t count) = 0;
  // Bytes in the current volume.
  virtual std::uint64_t Size() const = 0;
  virtual int Count() const = 0;
  // Overwrites bytes already written.
  virtual bool Patch(int volume, std::uint64_t offset, const Bytes& bytes) = 0;
  // Cuts volume `volume` to size bytes and drops all volumes after it.
  virtual bool CutBack(int volume, std::uint64_t size) = 0;
  virtual std::string Error() const = 0;
};

class MemoryVolumes : public VolumeSink {
 public:
  explicit MemoryVolumes(std::vector<Bytes>& volumes) : volumes_(volumes) {}
  bool StartVolume() override;
  bool Append(const std::uint8_t* bytes, std::size_t count) override;
  std::uint64_t Size() const override { return volumes_.back().size(); }
  int Count() const override { return static_cast<int>(volumes_.size()); }
  bool Patch(int volume, std::uint64_t offset, const Bytes& bytes) override;
  bool CutBack(int volume, std::uint64_t size) override;
  std::string Error() const override { return {}; }

 private:
  std::vector<Bytes>& volumes_;
};

class FileVolumes : public VolumeSink {
 public:
  explicit FileVolumes(std::string firstName) : firstName_(std::move(firstName)) {}
  ~FileVolumes() override;
  bool StartVolume() override;
  bool Append(const std::uint8_t* bytes, std::size_t count) override;
  std::uint64_t Size() const override { return size_; }
  int Count() const override { return count_; }
  bool Patch(int volume, std::uint64_t offset, const Bytes& bytes) override;
  bool CutBack(int volume, std::uint64_t size) override;
  std::string Error() const override { return error_; }
  // Closes the last volume; false when a write failed.
  bool Close();
  // Removes every volume written.
  void Discard();

 private:
  bool Fail(const std::string& what);

  std::string firstName_;
  std::fstream current_;
  int count_ = 0;
  std::uint64_t size_ = 0;
  std::string error_;
};

}  // namespace vexwriter
