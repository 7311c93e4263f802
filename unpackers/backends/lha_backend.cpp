#include "unpackers/backends/lha_backend.h"

#include <lhasa.h>

#include <cstring>
#include <string>
#include <vector>

#include "dos/files/dostime.h"
#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/lha_headers.h"
#include "unpackers/backends/lk7_decoder.h"
#include "unpackers/backends/tool_output.h"

namespace unpack {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::uint64_t kMostPerPackedByte = 8 * 256 * 4;  // four times one bit per 256 bytes

// The archive file as lhasa's input stream sees it: whole reads served
// from the DOS stream's blocks, skips within them or by a seek, and the
// position counted, so the backend knows where the next header must start.
class LhaInput {
 public:
  explicit LhaInput(DosStream& file) : file_(file) {}

  int Read(void* buf, std::size_t len) {
    auto* out = static_cast<unsigned char*>(buf);
    std::size_t done = 0;
    while (done < len) {
      if (avail_ == 0 && !Refill()) break;
      std::size_t n = len - done < avail_ ? len - done : avail_;
      std::memcpy(out + done, block_, n);
      block_ += n;
      avail_ -= n;
      done += n;
    }
    if (failed_ && done == 0) return -1;
    position_ += done;
    return static_cast<int>(done);
  }

  bool Skip(std::size_t bytes) {
    position_ += bytes;
    if (bytes <= avail_) {
      block_ += bytes;
      avail_ -= bytes;
      return true;
    }
    auto rest = static_cast<std::int64_t>(bytes - avail_);
    avail_ = 0;
    return file_.Skip(rest) == rest;
  }

  std::uint64_t Position() const { return position_; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return file_.FillError(); }

 private:
  bool Refill() {
    std::uint16_t err = 0;
    const void* block = nullptr;
    long n = file_.Fill(&block, err);
    if (n < 0) failed_ = true;
    if (n <= 0) return false;
    block_ = static_cast<const unsigned char*>(block);
    avail_ = static_cast<std::size_t>(n);
    return true;
  }

  DosStream& file_;
  const unsigned char* block_ = nullptr;
  std::size_t avail_ = 0;
  std::uint64_t position_ = 0;
  bool failed_ = false;
};

int ReadCallback(void* handle, void* buf, std::size_t len) { return static_cast<LhaInput*>(handle)->Read(buf, len); }
int SkipCallback(void* handle, std::size_t bytes) { return static_cast<LhaInput*>(handle)->Skip(bytes) ? 1 : 0; }
void CloseCallback(void*) {}
LHAInputStreamType kStreamType = {ReadCallback, SkipCallback, CloseCallback};

class LhaBackend : public Backend {
 public:
  ~LhaBackend() override { Finish(); }

  Status Open(const std::string& dosArchive, const std::string&) override {
    Finish();
    if (file_.Open(dosArchive)) return Status::kCannotOpen;
    size_ = file_.Size();
    input_ = std::make_unique<LhaInput>(file_);
    stream_ = lha_input_stream_new(&kStreamType, input_.get());
    reader_ = stream_ ? lha_reader_new(stream_) : nullptr;
    if (!reader_) {
      error_ = "out of memory";
      return Status::kDamaged;
    }
    // Each directory once, in stored order; nothing is made by the library.
    lha_reader_set_dir_policy(reader_, LHA_READER_DIR_PLAIN);
    header_ = lha_reader_next_file(reader_);
    if (!header_) {
      error_ = input_->Failed() ? input_->Error() : "no LHA header found";
      return input_->Failed() ? Status::kDamaged : Status::kNotArchive;
    }
    pending_ = true;
    return Status::kOk;
  }

  Status Next(Member& m) override {
    if (!pending_) {
      header_ = lha_reader_next_file(reader_);
      if (!header_) return EndOfHeaders();
    }
    pending_ = false;
    dataStart_ = input_->Position();
    dataEnd_ = dataStart_ + header_->compressed_length;
    m = Member();
    LhaHeaderFacts facts = ReadLhaHeaderFacts(header_->raw_data, header_->raw_data_len);
    m.name = MemberName(facts);
    m.size = header_->length;
    m.packed = header_->compressed_length;
    m.isDir = std::strcmp(header_->compress_method, LHA_COMPRESS_TYPE_DIR) == 0 && !header_->symlink_target;
    m.isLink = header_->symlink_target != nullptr;
    lharkMethod_ = facts.lharkMethod;
    m.method = lharkMethod_ ? "-lk7-" : header_->compress_method;
    if (facts.hasDosTime) {
      m.time = facts.time;
      m.date = facts.date;
    } else {
      dos::HostTimeToDos(static_cast<std::time_t>(header_->timestamp), m.time, m.date);
    }
    if (facts.hasDosAttr) m.attr = facts.attr & 0x27;
    if (LHA_FILE_HAVE_EXTRA(header_, LHA_FILE_UNIX_PERMS) && !(header_->unix_perms & 0200)) m.attr |= 0x01;
    if (m.isDir) m.attr |= 0x10;
    m.note = facts.skipped.empty() ? "" : "skipped: " + facts.skipped;
    method_ = header_->compress_method;
    length_ = header_->length;
    packed_ = header_->compressed_length;
    crc_ = header_->crc;
    return Status::kOk;
  }

  Status Read(DataSink& sink) override {
    // A size the packed data cannot hold is refused before any byte is
    // written (some of the library's decoders go on making bytes after
    // their input has run out, up to the size the header declares).
    if (length_ > MostUnpacked()) {
      error_ = "size larger than its packed data can hold";
      return Status::kDamaged;
    }
    Tally tally{sink};
    // LHark's method under the name "-lh7-": the library would take it for
    // LHA's (a library that knows it names it "-lk7-" itself).
    Status s = lharkMethod_ && method_ == "-lh7-" ? DecodeLk7(tally) : DecodeLhasa(tally);
    if (s != Status::kOk) return s;
    if (input_->Failed()) {
      error_ = input_->Error();
      return Status::kDamaged;
    }
    if (tally.count != length_) {
      error_ = tally.count < length_ ? "data cut short" : "data too long";
      return Status::kDamaged;
    }
    if (tally.crc != crc_) {
      error_ = "CRC error";
      return Status::kDamaged;
    }
    return Status::kOk;
  }

  std::string ErrorText() const override { return error_; }

 private:
  // Directory and name as lhasa gives them, in the letter case they were
  // stored in (the library turns all-capital DOS names into small letters).
  std::string MemberName(const LhaHeaderFacts& facts) const {
    std::string name = header_->path ? header_->path : "";
    if (header_->filename) name += header_->filename;
    if (!header_->symlink_target && SameLetters(name, facts.storedName)) name = facts.storedName;
    while (!name.empty() && name.back() == '/') name.pop_back();
    return name;
  }

  static bool SameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
      if (x != y) return false;
    }
    return true;
  }

  // The most bytes the packed data can make: as many for a stored member;
  // else a generous bound on what one bit can stand for (the best a
  // compressor of this family does on runs of one byte is about one bit per
  // 256-byte match).
  std::uint64_t MostUnpacked() const {
    static const char* const kStored[] = {"-lh0-", "-lz4-", "-pm0-"};
    for (const char* stored : kStored)
      if (method_ == stored) return packed_;
    return packed_ * kMostPerPackedByte + kMostPerPackedByte;
  }

  // The bytes on their way to the sink, counted and summed.
  struct Tally {
    DataSink& sink;
    std::uint64_t count = 0;
    std::uint16_t crc = 0;
    bool Put(const void* data, std::size_t n) {
      crc = Crc16(crc, data, n);
      count += n;
      return sink.Put(data, n);
    }
  };

  // The member's data through the library's decoder for its method; a
  // method it lacks is said so, never taken for damage.
  Status DecodeLhasa(Tally& tally) {
    if (!lha_decoder_for_name(const_cast<char*>(method_.c_str()))) {
      error_ = "method " + method_ + " is not decoded by the installed liblhasa";
      return Status::kUnsupported;
    }
    buffer_.resize(kReadChunk);
    while (std::size_t n = lha_reader_read(reader_, buffer_.data(), buffer_.size()))
      if (!tally.Put(buffer_.data(), n)) return Status::kSinkFailed;
    return Status::kOk;
  }

  // LHark's method through our own decoder, its packed bytes read from the
  // file (the library then skips them as for a member not read).
  Status DecodeLk7(Tally& tally) {
    std::uint64_t at = dataStart_, left = packed_;
    PackedSource source = [&](std::uint8_t* buf, std::size_t size) -> std::size_t {
      std::size_t n = static_cast<std::size_t>(left < size ? left : size);
      std::size_t got = n ? file_.ReadAt(at, buf, n) : 0;
      at += got;
      left -= got;
      return got;
    };
    UnpackedSink out = [&](const std::uint8_t* data, std::size_t n) { return tally.Put(data, n); };
    switch (unpack::DecodeLk7(source, length_, out)) {
      case Lk7Result::kOk: return Status::kOk;
      case Lk7Result::kSinkFailed: return Status::kSinkFailed;
      case Lk7Result::kDamaged: break;
    }
    error_ = "-lk7- data damaged";
    return Status::kDamaged;
  }

  // No further header: the end of the archive when the last member's data
  // reaches the end of the file or is followed by the end mark (a zero) or
  // by padding (^Z); else the archive is damaged or cut short.
  Status EndOfHeaders() {
    if (input_->Failed()) {
      error_ = input_->Error();
      return Status::kDamaged;
    }
    if (dataEnd_ > size_) {
      error_ = "archive cut short";
      return Status::kDamaged;
    }
    unsigned char next = 0;
    if (dataEnd_ == size_ || (file_.ReadAt(dataEnd_, &next, 1) == 1 && (next == 0 || next == 0x1A)))
      return Status::kEnd;
    error_ = "bad header at offset " + std::to_string(dataEnd_);
    return Status::kDamaged;
  }

  void Finish() {
    if (reader_) lha_reader_free(reader_);
    if (stream_) lha_input_stream_free(stream_);
    reader_ = nullptr;
    stream_ = nullptr;
    header_ = nullptr;
    pending_ = false;
    input_.reset();
    file_.Close();
  }

  DosStream file_;
  std::unique_ptr<LhaInput> input_;
  LHAInputStream* stream_ = nullptr;
  LHAReader* reader_ = nullptr;
  LHAFileHeader* header_ = nullptr;
  bool pending_ = false;  // header_ is the first one, read by Open
  std::uint64_t size_ = 0;
  std::uint64_t dataStart_ = 0, dataEnd_ = 0;  // the current member's data in the file
  std::string method_;
  std::uint64_t length_ = 0, packed_ = 0;
  std::uint16_t crc_ = 0;
  bool lharkMethod_ = false;
  std::vector<unsigned char> buffer_;
  std::string error_;
};

}  // namespace

std::unique_ptr<Backend> MakeLhaBackend() { return std::make_unique<LhaBackend>(); }

}  // namespace unpack
