#include "unpackers/backends/dos_stream.h"

#include <archive.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "dos/files/files.h"

namespace unpack {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
constexpr std::int64_t kLargestStep = 0x7FFFFFFF;
}  // namespace

struct DosStream::Inflater {
  z_stream z{};
  std::vector<char> in;
  bool ended = false;       // the last member ended and no input followed
  std::uint64_t total = 0;  // bytes handed out
  Inflater() : in(kBufferSize) { inflateInit2(&z, 16 + MAX_WBITS); }
  ~Inflater() { inflateEnd(&z); }
};

DosStream::DosStream() = default;
DosStream::~DosStream() { Close(); }

void DosStream::InflateGzip() { inflater_ = std::make_unique<Inflater>(); }

long DosStream::FillInflated(const void** block, std::string& error) {
  Inflater& f = *inflater_;
  f.z.next_out = reinterpret_cast<Bytef*>(buffer_.data());
  f.z.avail_out = static_cast<uInt>(buffer_.size());
  while (f.z.avail_out == buffer_.size() && !f.ended) {
    if (f.z.avail_in == 0) {
      std::uint32_t done = 0;
      if (std::uint16_t err = dos::ReadFileLarge(handle_, f.in.data(), static_cast<std::uint32_t>(f.in.size()), done)) {
        error = "read error (DOS error " + std::to_string(err) + ")";
        return -1;
      }
      if (done == 0) {
        error = "gzip data cut short";
        return -1;
      }
      f.z.next_in = reinterpret_cast<Bytef*>(f.in.data());
      f.z.avail_in = done;
    }
    int r = inflate(&f.z, Z_NO_FLUSH);
    if (r == Z_STREAM_END) {
      // Another member may follow; anything but a gzip header ends the data.
      if (f.z.avail_in == 0) {
        std::uint32_t done = 0;
        dos::ReadFileLarge(handle_, f.in.data(), static_cast<std::uint32_t>(f.in.size()), done);
        f.z.next_in = reinterpret_cast<Bytef*>(f.in.data());
        f.z.avail_in = done;
      }
      if (f.z.avail_in < 2 || f.z.next_in[0] != 0x1F || f.z.next_in[1] != 0x8B) f.ended = true;
      else inflateReset(&f.z);
    } else if (r != Z_OK) {
      error = std::string("gzip data damaged (") + (f.z.msg ? f.z.msg : "bad data") + ")";
      return -1;
    }
  }
  *block = buffer_.data();
  f.total += buffer_.size() - f.z.avail_out;
  return static_cast<long>(buffer_.size() - f.z.avail_out);
}

bool DosStream::InflatedNothing() const { return inflater_ && inflater_->ended && inflater_->total == 0; }

std::uint16_t DosStream::Open(const std::string& dosName) {
  Close();
  std::uint16_t err = dos::OpenFile(dosName.c_str(), dos::kOpenRead | dos::kOpenNoInherit, handle_);
  if (err) return err;
  open_ = true;
  buffer_.resize(kBufferSize);
  return 0;
}

void DosStream::Close() {
  if (open_) dos::CloseFile(handle_);
  open_ = false;
  start_ = 0;
  inflater_.reset();
}

// DOS seeks take a signed 32-bit distance: longer moves go in steps.
bool DosStream::SeekTo(std::int64_t offset, int whence, std::uint64_t& position) {
  std::uint32_t pos = 0;
  std::uint8_t origin = static_cast<std::uint8_t>(whence);
  if (whence == 0) offset += static_cast<std::int64_t>(start_);
  do {
    std::int64_t step = offset > kLargestStep ? kLargestStep : offset < -kLargestStep ? -kLargestStep : offset;
    if (dos::SeekFile(handle_, static_cast<std::int32_t>(step), origin, pos)) return false;
    offset -= step;
    origin = 1;
  } while (offset != 0);
  if (pos < start_) return false;  // before the archive's start
  position = pos - start_;
  return true;
}

bool DosStream::SetStart(std::uint64_t offset) {
  start_ = offset;
  std::uint64_t now = 0;
  return SeekTo(0, 0, now);
}

std::size_t DosStream::ReadAt(std::uint64_t offset, void* data, std::size_t size) {
  std::uint64_t now = 0, was = 0;
  if (!SeekTo(0, 1, was) || !SeekTo(static_cast<std::int64_t>(offset), 0, now)) return 0;
  std::uint32_t done = 0;
  dos::ReadFileLarge(handle_, data, static_cast<std::uint32_t>(size), done);
  SeekTo(static_cast<std::int64_t>(was), 0, now);
  return done;
}

std::uint64_t DosStream::Size() {
  std::uint64_t was = 0, end = 0, now = 0;
  if (!SeekTo(0, 1, was) || !SeekTo(0, 2, end)) return 0;
  SeekTo(static_cast<std::int64_t>(was), 0, now);
  return end;
}

bool DosStream::FileTime(std::uint16_t& time, std::uint16_t& date) {
  return open_ && dos::GetFileTime(handle_, time, date) == 0;
}

long DosStream::Fill(const void** block, std::uint16_t& err) {
  err = 0;
  if (inflater_) return FillInflated(block, lastError_);
  std::uint32_t done = 0;
  err = dos::ReadFileLarge(handle_, buffer_.data(), kBufferSize, done);
  if (err) {
    lastError_ = "read error (DOS error " + std::to_string(err) + ")";
    return -1;
  }
  *block = buffer_.data();
  return static_cast<long>(done);
}

std::int64_t DosStream::Skip(std::int64_t request) {
  std::uint64_t was = 0, now = 0;
  if (!SeekTo(0, 1, was) || !SeekTo(request, 1, now)) return 0;
  return static_cast<std::int64_t>(now - was);
}

namespace {

la_ssize_t ReadCallback(archive* a, void* self, const void** block) {
  auto* s = static_cast<DosStream*>(self);
  std::uint16_t err = 0;
  long n = s->Fill(block, err);
  if (n < 0) archive_set_error(a, EIO, "%s", s->FillError().c_str());
  return n;
}

la_int64_t SkipCallback(archive*, void* self, la_int64_t request) {
  return static_cast<DosStream*>(self)->Skip(request);
}

la_int64_t SeekCallback(archive*, void* self, la_int64_t offset, int whence) {
  std::uint64_t now = 0;
  if (!static_cast<DosStream*>(self)->SeekTo(offset, whence, now)) return ARCHIVE_FATAL;
  return static_cast<la_int64_t>(now);
}

}  // namespace

int DosStream::AttachTo(archive* a) {
  archive_read_set_callback_data(a, this);
  archive_read_set_read_callback(a, ReadCallback);
  if (!inflater_) {
    archive_read_set_skip_callback(a, SkipCallback);
    archive_read_set_seek_callback(a, SeekCallback);
  }
  return archive_read_open1(a);
}

}  // namespace unpack
