#include "tools/vexwriter/volume_sink.h"

#include <algorithm>
#include <filesystem>

namespace vexwriter {

bool MemoryVolumes::StartVolume() {
  volumes_.emplace_back();
  return true;
}

bool MemoryVolumes::Append(const std::uint8_t* bytes, std::size_t count) {
  volumes_.back().insert(volumes_.back().end(), bytes, bytes + count);
  return true;
}

bool MemoryVolumes::Patch(int volume, std::uint64_t offset, const Bytes& bytes) {
  std::copy(bytes.begin(), bytes.end(),
            volumes_[static_cast<std::size_t>(volume)].begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

bool MemoryVolumes::CutBack(int volume, std::uint64_t size) {
  volumes_.resize(static_cast<std::size_t>(volume) + 1);
  volumes_.back().resize(size);
  return true;
}

FileVolumes::~FileVolumes() {
  if (current_.is_open()) current_.close();
}

bool FileVolumes::Fail(const std::string& what) {
  if (error_.empty()) error_ = what;
  return false;
}

bool FileVolumes::StartVolume() {
  if (current_.is_open()) {
    current_.close();
    if (!current_) return Fail("cannot write " + VolumeName(firstName_, count_ - 1));
  }
  const std::string name = VolumeName(firstName_, count_);
  current_.open(name, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
  if (!current_) return Fail("cannot write " + name);
  ++count_;
  size_ = 0;
  return true;
}

bool FileVolumes::Append(const std::uint8_t* bytes, std::size_t count) {
  current_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
  if (!current_) return Fail("cannot write " + VolumeName(firstName_, count_ - 1));
  size_ += count;
  return true;
}

bool FileVolumes::Patch(int volume, std::uint64_t offset, const Bytes& bytes) {
  if (volume == count_ - 1) {
    current_.seekp(static_cast<std::streamoff>(offset));
    current_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    current_.seekp(0, std::ios::end);
    if (!current_) return Fail("cannot write " + VolumeName(firstName_, volume));
    return true;
  }
  const std::string name = VolumeName(firstName_, volume);
  std::fstream earlier(name, std::ios::binary | std::ios::in | std::ios::out);
  earlier.seekp(static_cast<std::streamoff>(offset));
  earlier.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  earlier.close();
  if (!earlier) return Fail("cannot write " + name);
  return true;
}

bool FileVolumes::CutBack(int volume, std::uint64_t size) {
  current_.close();
  for (int v = count_ - 1; v > volume; --v) std::filesystem::remove(VolumeName(firstName_, v));
  count_ = volume + 1;
  const std::string name = VolumeName(firstName_, volume);
  std::error_code ec;
  std::filesystem::resize_file(name, size, ec);
  if (ec) return Fail("cannot write " + name);
  current_.open(name, std::ios::binary | std::ios::in | std::ios::out);
  current_.seekp(0, std::ios::end);
  if (!current_) return Fail("cannot write " + name);
  size_ = size;
  return true;
}

bool FileVolumes::Close() {
  if (current_.is_open()) current_.close();
  if (!current_) return Fail("cannot write " + VolumeName(firstName_, count_ - 1));
  return error_.empty();
}

void FileVolumes::Discard() {
  if (current_.is_open()) current_.close();
  for (int v = 0; v < count_; ++v) std::filesystem::remove(VolumeName(firstName_, v));
  count_ = 0;
}

}  // namespace vexwriter
