#include "unpackers/backends/mspack_io.h"

#include <mspack.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "unpackers/backends/dos_stream.h"

namespace unpack {

namespace {

// No format libmspack reads needs more than a few MB at once (an LZX
// window is at most 2 MB in a cabinet); larger requests come from damage.
constexpr std::size_t kLargestAllocation = 64u << 20;
// libmspack reads a few KB at a time; the archive is read in larger steps.
constexpr std::size_t kReadStep = 256 * 1024;

struct IoFile : mspack_file {
  MspackIo::State* owner = nullptr;
  bool sink = false;
  DosStream stream;
  std::uint64_t size = 0;
  std::int64_t pos = 0;
  std::vector<unsigned char> ahead;  // the bytes from aheadAt on
  std::uint64_t aheadAt = 0;
  std::map<std::uint64_t, std::string> overlay;  // offset -> the bytes read there instead
};

}  // namespace

struct MspackIo::State {
  struct System : mspack_system {
    State* owner;
  } system{};
  DataSink* sink = nullptr;
  std::uint64_t written = 0;
  bool refused = false;
  bool selfTestPassed = false;
  std::map<std::string, std::map<std::uint64_t, std::string>> overlays;
};

namespace {

MspackIo::State* Owner(mspack_system* self) { return static_cast<MspackIo::State::System*>(self)->owner; }

mspack_file* Open(mspack_system* self, const char* name, int mode) {
  auto* file = new IoFile;
  file->owner = Owner(self);
  if (mode == MSPACK_SYS_OPEN_WRITE && std::strcmp(name, MspackIo::kSinkName) == 0) {
    file->sink = true;
    return file;
  }
  if (mode == MSPACK_SYS_OPEN_READ && file->stream.Open(name) == 0) {
    file->size = file->stream.Size();
    auto overlay = file->owner->overlays.find(name);
    if (overlay != file->owner->overlays.end()) file->overlay = overlay->second;
    return file;
  }
  delete file;
  return nullptr;
}

void Close(mspack_file* f) { delete static_cast<IoFile*>(f); }

int Read(mspack_file* f, void* buffer, int bytes) {
  auto* file = static_cast<IoFile*>(f);
  if (file->sink || bytes < 0) return -1;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(bytes) && file->pos >= 0 &&
         static_cast<std::uint64_t>(file->pos) < file->size) {
    const std::uint64_t at = static_cast<std::uint64_t>(file->pos);
    if (at < file->aheadAt || at >= file->aheadAt + file->ahead.size()) {
      file->ahead.resize(kReadStep);
      file->ahead.resize(file->stream.ReadAt(at, file->ahead.data(), kReadStep));
      file->aheadAt = at;
      if (file->ahead.empty()) break;
      for (const auto& [offset, bytes] : file->overlay)
        for (std::size_t i = 0; i < bytes.size(); ++i)
          if (offset + i >= at && offset + i < at + file->ahead.size())
            file->ahead[offset + i - at] = static_cast<unsigned char>(bytes[i]);
    }
    const std::size_t from = static_cast<std::size_t>(at - file->aheadAt);
    const std::size_t n = std::min(static_cast<std::size_t>(bytes) - done, file->ahead.size() - from);
    std::memcpy(out + done, file->ahead.data() + from, n);
    done += n;
    file->pos += static_cast<std::int64_t>(n);
  }
  return static_cast<int>(done);
}

int Write(mspack_file* f, void* buffer, int bytes) {
  auto* file = static_cast<IoFile*>(f);
  MspackIo::State* s = file->owner;
  if (!file->sink || bytes < 0 || !s->sink) return -1;
  if (!s->sink->Put(buffer, static_cast<std::size_t>(bytes))) {
    s->refused = true;
    return -1;
  }
  s->written += static_cast<std::uint64_t>(bytes);
  return bytes;
}

int Seek(mspack_file* f, off_t offset, int mode) {
  auto* file = static_cast<IoFile*>(f);
  std::int64_t base = 0;
  switch (mode) {
    case MSPACK_SYS_SEEK_START: base = 0; break;
    case MSPACK_SYS_SEEK_CUR: base = file->pos; break;
    case MSPACK_SYS_SEEK_END: base = static_cast<std::int64_t>(file->size); break;
    default: return -1;
  }
  if (file->sink || base + offset < 0) return -1;
  file->pos = base + offset;
  return 0;
}

off_t Tell(mspack_file* f) { return static_cast<off_t>(static_cast<IoFile*>(f)->pos); }

void Message(mspack_file*, const char*, ...) {}

// Zeroed: libmspack frees fields of a KWAJ header it never set when the
// header is cut short, so they must read as null pointers.
void* Alloc(mspack_system*, size_t bytes) { return bytes > kLargestAllocation ? nullptr : std::calloc(1, bytes); }
void Free(void* p) { std::free(p); }
void Copy(void* src, void* dest, size_t bytes) { std::memmove(dest, src, bytes); }

}  // namespace

const char MspackIo::kSinkName[] = "\x01member";

MspackIo::MspackIo() : state_(std::make_unique<State>()) {
  mspack_system& sys = state_->system;
  sys.open = Open;
  sys.close = Close;
  sys.read = Read;
  sys.write = Write;
  sys.seek = Seek;
  sys.tell = Tell;
  sys.message = Message;
  sys.alloc = Alloc;
  sys.free = Free;
  sys.copy = Copy;
  sys.null_ptr = nullptr;
  state_->system.owner = state_.get();
  int result = 0;
  MSPACK_SYS_SELFTEST(result);
  state_->selfTestPassed = result == MSPACK_ERR_OK;
}

MspackIo::~MspackIo() = default;

mspack_system* MspackIo::System() { return state_->selfTestPassed ? &state_->system : nullptr; }

void MspackIo::SendTo(DataSink* sink) {
  state_->sink = sink;
  state_->written = 0;
  state_->refused = false;
}

std::uint64_t MspackIo::Written() const { return state_->written; }

void MspackIo::Overlay(const std::string& dosName, std::uint64_t offset, const std::string& bytes) {
  state_->overlays[dosName][offset] = bytes;
}
bool MspackIo::SinkRefused() const { return state_->refused; }

}  // namespace unpack
