#include "unpackers/backends/bzip2_backend.h"

#include <bzlib.h>

#include <cstring>
#include <vector>

#include "dos/names/longnames.h"
#include "unpackers/backends/dos_stream.h"

namespace unpack {

namespace {

constexpr std::size_t kChunk = 256 * 1024;

bool StreamStart(const unsigned char* p, std::size_t n) {
  return n >= 4 && p[0] == 'B' && p[1] == 'Z' && p[2] == 'h' && p[3] >= '1' && p[3] <= '9';
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

class Bzip2Backend : public Backend {
 public:
  ~Bzip2Backend() override { End(); }

  Status Open(const std::string& dosArchive, const std::string&) override {
    if (file_.Open(dosArchive)) return Status::kCannotOpen;
    unsigned char magic[4];
    if (!StreamStart(magic, file_.ReadAt(0, magic, 4))) {
      error_ = "no bzip2 header";
      return Status::kNotArchive;
    }
    name_ = Bzip2OutputName(dosArchive);
    given_ = false;
    return Status::kOk;
  }

  Status Next(Member& m) override {
    if (given_) return Status::kEnd;
    given_ = true;
    m.name = name_;
    m.sizeKnown = false;
    m.packed = file_.Size();
    m.method = "BZip2";
    file_.FileTime(m.time, m.date);
    return Status::kOk;
  }

  // Streams one after the other until the file ends; bytes after the last
  // stream that start no new one are left alone, as bzip2 does.
  Status Read(DataSink& sink) override {
    std::vector<char> in(kChunk), out(kChunk);
    const std::uint64_t size = file_.Size();
    std::uint64_t at = 0;
    for (bool first = true;; first = false) {
      unsigned char head[4];
      if (!StreamStart(head, file_.ReadAt(at, head, 4))) return first ? Damaged("no bzip2 header") : Status::kOk;
      Status s = OneStream(at, size, in, out, sink);
      if (s != Status::kOk || at >= size) return s;
    }
  }

  std::string ErrorText() const override { return error_; }

 private:
  Status Damaged(const char* why) {
    error_ = why;
    return Status::kDamaged;
  }

  void End() {
    if (active_) BZ2_bzDecompressEnd(&bz_);
    active_ = false;
  }

  // Decodes the stream that starts at at; at then stands after its end.
  Status OneStream(std::uint64_t& at, std::uint64_t size, std::vector<char>& in, std::vector<char>& out,
                   DataSink& sink) {
    std::memset(&bz_, 0, sizeof bz_);
    if (BZ2_bzDecompressInit(&bz_, 0, 0) != BZ_OK) return Damaged("out of memory");
    active_ = true;
    std::uint64_t fed = at;
    for (;;) {
      if (bz_.avail_in == 0) {
        std::size_t n = fed < size ? file_.ReadAt(fed, in.data(), in.size()) : 0;
        if (n == 0) {
          End();
          return Damaged("the file ends inside the compressed data");
        }
        fed += n;
        bz_.next_in = in.data();
        bz_.avail_in = static_cast<unsigned>(n);
      }
      bz_.next_out = out.data();
      bz_.avail_out = static_cast<unsigned>(out.size());
      int r = BZ2_bzDecompress(&bz_);
      std::size_t made = out.size() - bz_.avail_out;
      if (r != BZ_OK && r != BZ_STREAM_END) {
        End();
        return Damaged(r == BZ_MEM_ERROR ? "out of memory" : "bad compressed data (CRC)");
      }
      if (made && !sink.Put(out.data(), made)) {
        End();
        return Status::kSinkFailed;
      }
      if (r == BZ_STREAM_END) {
        at = fed - bz_.avail_in;
        End();
        return Status::kOk;
      }
    }
  }

  DosStream file_;
  bz_stream bz_{};
  bool active_ = false, given_ = false;
  std::string name_, error_;
};

}  // namespace

std::string Bzip2OutputName(const std::string& dosArchive) {
  // The archive's long name where it has one (numbers.txt.bz2 gives
  // numbers.txt, not the alias cut), as a gzip stream without a stored name.
  std::string full = dosArchive, longForm;
  if (dos::GetLongPathName(dosArchive.c_str(), longForm) == 0) full = longForm;
  std::size_t cut = full.find_last_of("\\:");
  std::string base = cut == std::string::npos ? full : full.substr(cut + 1);
  std::size_t dot = base.rfind('.');
  if (dot == std::string::npos) return base + ".out";
  const std::string ext = LowerAscii(base.substr(dot));
  if (ext == ".bz2" || ext == ".bz") return base.substr(0, dot);
  if (ext == ".tbz2" || ext == ".tbz") return base.substr(0, dot) + ".tar";
  return base.substr(0, dot) + ".out";
}

std::unique_ptr<Backend> MakeBzip2Backend() { return std::make_unique<Bzip2Backend>(); }

}  // namespace unpack
