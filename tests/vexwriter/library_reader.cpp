#include "library_reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "tools/vexwriter/vexwriter.h"
#include "vex/decoder/archive_reader.h"
#include "vex/decoder/crc.h"
#include "vex/decoder/decoder.h"

namespace libread {

namespace {

class HostFile : public vex::ArchiveFile {
 public:
  bool Open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    at_ = 0;
    return true;
  }
  bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) override {
    got = at_ < bytes_.size() ? static_cast<std::uint32_t>(std::min<std::uint64_t>(count, bytes_.size() - at_)) : 0;
    std::memcpy(buffer, bytes_.data() + at_, got);
    at_ += got;
    return true;
  }
  bool Seek(std::uint32_t offset) override {
    at_ = offset;
    return true;
  }
  bool Skip(std::uint32_t distance) override {
    at_ += distance;
    return true;
  }
  bool Position(std::uint32_t& offset) override {
    offset = static_cast<std::uint32_t>(at_);
    return true;
  }
  bool Size(std::uint32_t& size) override {
    size = static_cast<std::uint32_t>(bytes_.size());
    return true;
  }

 private:
  std::vector<char> bytes_;
  std::uint64_t at_ = 0;
};

class Sink : public vex::ByteSink {
 public:
  explicit Sink(Bytes& out) : out_(out) {}
  bool Put(const std::uint8_t* bytes, std::uint32_t count) override {
    out_.insert(out_.end(), bytes, bytes + count);
    return true;
  }

 private:
  Bytes& out_;
};

class Walk : public vex::ReaderEvents, public vex::ByteSource {
 public:
  Walk(const std::string& path) : ring_(std::size_t{1} << 22), decoder_(window_, *this) {
    std::size_t cut = path.find_last_of('/');
    dir_ = cut == std::string::npos ? "" : path.substr(0, cut + 1);
    first_ = path.substr(dir_.size());
    window_.Attach(ring_.data(), 22, 25, nullptr);
  }

  Archive Run(const std::string& password) {
    Archive a;
    reader_.SetPassword(password.c_str());
    if (!file_.Open(dir_ + first_)) return a;
    reader_.Attach(&file_, this);
    if (!(a.opened = reader_.FindMainHeader())) return a;
    a.creation = reader_.CreationTime;
    a.authenticity = std::string(reinterpret_cast<const char*>(reader_.Header + vex::kOffAuthText),
                                 (reader_.Flags() & vex::kFlagAuthenticity) ? reader_.Header[vex::kOffAuthLength] : 0);
    a.comment = Comment(vex::kOffAuthText + reader_.Header[vex::kOffAuthLength]);
    for (;;) {
      vex::HeaderResult r = reader_.ReadNextHeader(true);
      if (r != vex::HeaderResult::kGood) {
        a.damaged = a.damaged || r != vex::HeaderResult::kEnd;
        break;
      }
      if (reader_.Type() != vex::kFileHeader) continue;
      Entry e;
      e.name.assign(reinterpret_cast<const char*>(reader_.Header + vex::kOffName), reader_.Word(vex::kOffNameLength));
      e.directory = reader_.Word(vex::kOffAttributes) & 0x10;
      e.comment = Comment(vex::kOffName + reader_.Word(vex::kOffNameLength));
      reader_.StartChain();
      vex::FileParameters file;
      file.method = reader_.Header[vex::kOffMethod];
      file.parameter = reader_.Word(vex::kOffParameter);
      file.size = reader_.Long(vex::kOffSize);
      if (decoder_.StartFile(file, reader_.Solid) == vex::DecodeError::kNone) {
        Sink sink(e.data);
        decoder_.DecodeAll(sink);
        e.crcOk = decoder_.Error() == vex::DecodeError::kNone && decoder_.BytesLeft() == 0 &&
                  decoder_.Crc() == reader_.Long(vex::kOffFileCrc);
      }
      std::uint8_t rest[4096];
      while (reader_.ReadData(rest, sizeof rest) > 0) {
      }
      a.damaged = a.damaged || volumeMissing_;
      a.entries.push_back(e);
    }
    return a;
  }

 private:
  bool Stopped() override { return false; }
  void ReadFailed() override {}
  bool NextVolume() override {
    if (!file_.Open(dir_ + vexwriter::VolumeName(first_, ++volume_)) || !reader_.FindMainHeader() ||
        reader_.ReadNextHeader(true) != vex::HeaderResult::kGood) {
      volumeMissing_ = true;
      return false;
    }
    return true;
  }
  std::uint32_t Read(void* buffer, std::uint32_t count) override { return reader_.ReadData(buffer, count); }

  // The comment whose size field is at sizeAt, decoded ("" when none).
  std::string Comment(int sizeAt) {
    if (!(reader_.Flags() & vex::kFlagComment) || sizeAt + 2 >= vex::kHeaderBufferSize) return "";
    std::uint8_t text[vex::kHeaderBufferSize];
    std::uint32_t capacity = static_cast<std::uint32_t>(vex::kHeaderBufferSize - sizeAt - 2);
    std::uint32_t size = reader_.Word(sizeAt);
    if (size > capacity) size = capacity;
    std::memcpy(text, reader_.Header + sizeAt + 2, capacity);
    vex::DecompressComment(text, size, capacity);
    return reinterpret_cast<const char*>(text);
  }

  std::string dir_, first_;
  int volume_ = 0;
  bool volumeMissing_ = false;
  std::vector<std::uint8_t> ring_;
  vex::Window window_;
  HostFile file_;
  vex::ArchiveReader reader_;
  vex::Decoder decoder_;
};

}  // namespace

Archive Read(const std::string& path, const std::string& password) {
  vex::BuildCrcTable();
  auto walk = std::make_unique<Walk>(path);
  return walk->Run(password);
}

int CountOk(const Archive& a) {
  int n = 0;
  for (const Entry& e : a.entries) n += e.crcOk;
  return n;
}

}  // namespace libread
