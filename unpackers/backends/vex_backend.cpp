#include "unpackers/backends/vex_backend.h"

#include <cstring>
#include <vector>

#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/vex_headers.h"
#include "unpackers/backends/walked_members.h"
#include "vex/decoder/archive_reader.h"
#include "vex/decoder/decoder.h"

namespace unpack {

namespace {

// A volume through the DOS file services, for the archive reader.
class StreamVolume : public vex::ArchiveFile {
 public:
  std::uint16_t Open(const std::string& dosName) {
    stream_.Close();
    position_ = 0;
    return stream_.Open(dosName);
  }
  bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) override {
    got = 0;
    if (!stream_.IsOpen()) return false;
    got = static_cast<std::uint32_t>(stream_.ReadAt(position_, buffer, count));
    position_ += got;
    return true;
  }
  bool Seek(std::uint32_t offset) override {
    position_ = offset;
    return true;
  }
  bool Skip(std::uint32_t distance) override {
    position_ += distance;
    return true;
  }
  bool Position(std::uint32_t& offset) override {
    offset = static_cast<std::uint32_t>(position_ > 0xFFFFFFFFu ? 0xFFFFFFFFu : position_);
    return true;
  }
  bool Size(std::uint32_t& size) override {
    std::uint64_t s = stream_.IsOpen() ? stream_.Size() : 0;
    size = static_cast<std::uint32_t>(s > 0xFFFFFFFFu ? 0xFFFFFFFFu : s);
    return true;
  }

 private:
  DosStream stream_;
  std::uint64_t position_ = 0;
};

class SinkAdapter : public vex::ByteSink {
 public:
  explicit SinkAdapter(DataSink* sink) : sink_(sink) {}
  bool Put(const std::uint8_t* bytes, std::uint32_t count) override { return !sink_ || sink_->Put(bytes, count); }

 private:
  DataSink* sink_;
};

// The members' headers are read by vex_headers (the list, sizes, damage);
// their data by the VEX decoder library, in stored order: the walk reads
// one file header per member and decodes (or, outside a solid archive,
// skips) the members the engine does not read, so that every member is
// decoded from its own data and a solid archive's dictionary is complete.
class VexBackend : public Backend, vex::ReaderEvents, vex::ByteSource {
 public:
  VexBackend() : decoder_(window_, *this) {}

  void AllowPasswordQuestions(PasswordQuestion ask) override { ask_ = ask; }

  Status Open(const std::string& dosArchive, const std::string& password) override {
    archive_ = VexArchive();
    next_ = 0;
    walked_ = 0;
    current_ = nullptr;
    walkBroken_ = false;
    asked_ = false;
    dosArchive_ = volumeName_ = dosArchive;
    password_ = password;
    bool cannotOpen = false;
    if (!ReadVexArchive(dosArchive, archive_, cannotOpen)) {
      error_ = cannotOpen ? "cannot open" : "no VEX main header";
      return cannotOpen ? Status::kCannotOpen : Status::kNotArchive;
    }
    if (ring_.empty()) {
      // Every distance the format can send (up to 2^22) lies in the ring,
      // whatever dictionary size a header names: no far store is needed.
      ring_.resize(std::size_t{1} << kRingBits);
      window_.Attach(ring_.data(), kRingBits, kAnyDictionaryBits, nullptr);
    }
    decoder_.ForgetDictionary();
    reader_.SetPassword(password_.c_str());
    walkBroken_ = volume_.Open(volumeName_) != 0;
    if (!walkBroken_) {
      reader_.Attach(&volume_, this);
      walkBroken_ = !reader_.FindMainHeader();
    }
    return Status::kOk;
  }

  Status Next(Member& m) override { return NextWalkedMember(archive_, next_, current_, m, error_); }

  Status Read(DataSink& sink) override {
    if (!current_) return Status::kDamaged;
    AskForPassword();
    if (current_->header.encrypted && password_.empty()) return Status::kNeedPassword;
    if (current_->incomplete) {
      error_ = "the rest is in a volume that is missing";
      return Status::kDamaged;
    }
    std::size_t index = static_cast<std::size_t>(current_ - archive_.members.data());
    while (walked_ < index && !walkBroken_) Decode(nullptr);
    if (walkBroken_ || walked_ != index) {
      error_ = "broken header";
      return Status::kDamaged;
    }
    return Decode(&sink);
  }

  std::string ErrorText() const override { return error_; }

 private:
  static constexpr int kRingBits = 22;
  static constexpr int kAnyDictionaryBits = 25;  // parameter 15

  // ReaderEvents: the walk's reads stop nowhere but at the data's end.
  bool Stopped() override { return false; }
  void ReadFailed() override { readFailed_ = true; }
  bool NextVolume() override {
    volumeName_ = NextVexVolume(volumeName_);
    if (volume_.Open(volumeName_) != 0 || !reader_.FindMainHeader()) return false;
    return reader_.ReadNextHeader(true) == vex::HeaderResult::kGood;
  }
  // ByteSource of the decoder: the current file's data.
  std::uint32_t Read(void* buffer, std::uint32_t count) override { return reader_.ReadData(buffer, count); }

  // Without a password on the line, the user is asked once (on a terminal
  // only) before any data is decoded, when any member is encrypted.
  void AskForPassword() {
    if (asked_ || !password_.empty()) return;
    asked_ = true;
    for (const VexMember& m : archive_.members)
      if (m.header.encrypted) {
        std::string answer;
        if (ask_ && ask_(dosArchive_, answer)) {
          password_ = answer;
          reader_.SetPassword(password_.c_str());
        }
        return;
      }
  }

  // Walks on to the next file header, past other headers; false at the end
  // of the chain or at a broken header.
  bool NextFileHeader() {
    for (;;) {
      if (reader_.ReadNextHeader(true) != vex::HeaderResult::kGood) return false;
      if (reader_.Type() == vex::kFileHeader) return true;
    }
  }

  // Decodes the walk's next member into sink (nullptr: a member the engine
  // does not read; outside a solid archive only its data is passed over).
  Status Decode(DataSink* sink) {
    if (!NextFileHeader()) {
      walkBroken_ = true;
      error_ = "broken header";
      return Status::kDamaged;
    }
    ++walked_;
    readFailed_ = false;
    bool encrypted = reader_.EncryptedFile();
    bool directory = reader_.Word(vex::kOffAttributes) & 0x10;
    if (!sink && (!reader_.Solid || directory)) return PassOver();
    reader_.StartChain();
    vex::FileParameters file;
    file.method = reader_.Header[vex::kOffMethod];
    file.parameter = reader_.Word(vex::kOffParameter);
    file.size = reader_.Long(vex::kOffSize);
    if (decoder_.StartFile(file, reader_.Solid) != vex::DecodeError::kNone) {
      PassOver();
      error_ = "dictionary too large";
      return Status::kUnsupported;
    }
    SinkAdapter out(sink);
    bool taken = decoder_.DecodeAll(out);
    bool unknownMethod = decoder_.Error() == vex::DecodeError::kUnknownMethod;
    bool complete = decoder_.BytesLeft() == 0;
    std::uint32_t crc = decoder_.Crc();
    PassOver();
    if (unknownMethod) {
      error_ = "unsupported method";
      return Status::kUnsupported;
    }
    if (!taken) return Status::kSinkFailed;
    if (readFailed_) {
      error_ = "read error";
      return Status::kDamaged;
    }
    if (!complete || crc != reader_.Long(vex::kOffFileCrc)) {
      error_ = "bad CRC";
      return encrypted ? Status::kBadPassword : Status::kDamaged;
    }
    return Status::kOk;
  }

  // Reads what is left of the current file's data, volumes included.
  Status PassOver() {
    std::uint8_t scratch[4096];
    while (reader_.ReadData(scratch, sizeof scratch) > 0) {
    }
    return Status::kOk;
  }

  VexArchive archive_;
  std::string dosArchive_, volumeName_, password_, error_;
  std::size_t next_ = 0;
  std::size_t walked_ = 0;  // members whose file header the walk has passed
  const VexMember* current_ = nullptr;
  PasswordQuestion ask_ = nullptr;
  bool asked_ = false;
  bool walkBroken_ = false;
  bool readFailed_ = false;
  std::vector<std::uint8_t> ring_;
  vex::Window window_;
  StreamVolume volume_;
  vex::ArchiveReader reader_;
  vex::Decoder decoder_;
};

}  // namespace

std::unique_ptr<Backend> MakeVexBackend() { return std::make_unique<VexBackend>(); }

}  // namespace unpack
