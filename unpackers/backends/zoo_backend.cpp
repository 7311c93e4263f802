#include "unpackers/backends/zoo_backend.h"

#include <lha_decoder.h>

#include <vector>

#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/tool_output.h"
#include "unpackers/backends/zoo_headers.h"
#include "unpackers/backends/zoo_lzw.h"

namespace unpack {

namespace {

const char* MethodName(std::uint8_t method) {
  switch (method) {
    case 0: return "Stored";
    case 1: return "LZW";
    case 2: return "LZH";
  }
  return "Unknown";
}

// The packed bytes of one member, in pieces.
struct PackedReader {
  DosStream& file;
  std::uint64_t at, left;
  std::size_t Read(void* buffer, std::size_t size) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, left));
    n = n ? file.ReadAt(at, buffer, n) : 0;
    at += n;
    left -= n;
    return n;
  }
};

size_t LhaInput(void* buffer, size_t size, void* reader) {
  return static_cast<PackedReader*>(reader)->Read(buffer, size);
}

// A sink that keeps the CRC-16 of what passes and counts it.
class CheckedSink {
 public:
  explicit CheckedSink(DataSink& sink) : sink_(sink) {}
  bool Put(const unsigned char* data, std::size_t size) {
    crc_ = Crc16(crc_, data, size);
    count_ += size;
    return sink_.Put(data, size);
  }
  std::uint16_t crc() const { return crc_; }
  std::uint64_t count() const { return count_; }

 private:
  DataSink& sink_;
  std::uint16_t crc_ = 0;
  std::uint64_t count_ = 0;
};

class ZooBackend : public Backend {
 public:
  Status Open(const std::string& dosArchive, const std::string&) override {
    if (file_.Open(dosArchive)) return Status::kCannotOpen;
    bool notZoo = false;
    intact_ = ReadZooDirectory(file_, entries_, error_, notZoo);
    if (notZoo) return Status::kNotArchive;
    next_ = 0;
    return Status::kOk;
  }

  // The entries read; a break in the chain shows after the last good one.
  Status Next(Member& m) override {
    if (next_ >= entries_.size()) return intact_ ? Status::kEnd : Status::kDamaged;
    const ZooEntry& z = entries_[next_++];
    current_ = &z;
    m.name = z.name;
    m.size = z.size;
    m.packed = z.packed;
    m.date = z.date;
    m.time = z.time;
    m.method = MethodName(z.method);
    return Status::kOk;
  }

  Status Read(DataSink& sink) override {
    if (!current_) return Status::kDamaged;
    const ZooEntry& z = *current_;
    PackedReader packed{file_, z.offset, z.packed};
    CheckedSink out(sink);
    Status s = Status::kOk;
    switch (z.method) {
      case 0: s = Stored(packed, out); break;
      case 1: s = Lzw(packed, out); break;
      case 2: s = Lzh(packed, out); break;
      default: error_ = "method " + std::to_string(z.method); return Status::kUnsupported;
    }
    if (s != Status::kOk) return s;
    if (out.count() != z.size) return Damaged("wrong length");
    if (out.crc() != z.crc) return Damaged("bad CRC");
    return Status::kOk;
  }

  std::string ErrorText() const override { return error_; }

 private:
  Status Damaged(const char* why) {
    error_ = why;
    return Status::kDamaged;
  }

  Status Stored(PackedReader& in, CheckedSink& out) {
    std::vector<unsigned char> buffer(64 * 1024);
    while (std::size_t n = in.Read(buffer.data(), buffer.size()))
      if (!out.Put(buffer.data(), n)) return Status::kSinkFailed;
    return in.left ? Damaged("archive ends inside a member") : Status::kOk;
  }

  Status Lzw(PackedReader& in, CheckedSink& out) {
    LzwResult r = ZooLzwDecode([&](unsigned char* b, std::size_t n) { return in.Read(b, n); },
                               [&](const unsigned char* d, std::size_t n) { return out.Put(d, n); }, current_->size);
    if (r == LzwResult::kSinkFailed) return Status::kSinkFailed;
    return r == LzwResult::kOk ? Status::kOk : Damaged("bad compressed data");
  }

  Status Lzh(PackedReader& in, CheckedSink& out) {
    static char name[] = "-lh5-";
    LHADecoderType* type = lha_decoder_for_name(name);
    LHADecoder* d = type ? lha_decoder_new(type, LhaInput, &in, current_->size) : nullptr;
    if (!d) return Damaged("no -lh5- decoder");
    std::vector<unsigned char> buffer(64 * 1024);
    Status s = Status::kOk;
    while (std::size_t n = lha_decoder_read(d, buffer.data(), buffer.size()))
      if (!out.Put(buffer.data(), n)) {
        s = Status::kSinkFailed;
        break;
      }
    lha_decoder_free(d);
    return s;
  }

  DosStream file_;
  std::vector<ZooEntry> entries_;
  std::size_t next_ = 0;
  const ZooEntry* current_ = nullptr;
  bool intact_ = true;
  std::string error_;
};

}  // namespace

std::unique_ptr<Backend> MakeZooBackend() { return std::make_unique<ZooBackend>(); }

}  // namespace unpack
