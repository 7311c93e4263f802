#include "unpackers/backends/arc_backend.h"

#include <algorithm>

#include "dos/exec/host_tool.h"
#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/read_ahead.h"
#include "unpackers/backends/tool_output.h"

namespace unpack {

namespace {

constexpr std::uint8_t kMark = 0x1A;
// Methods: 1 stored (old, short header), 2 stored, 3 packed, 4 squeezed,
// 5 to 8 crunched, 9 squashed (all read by the host programs); 10 crushed
// and 11 distilled (PAK; no Debian reader); 20 to 29 information records,
// 30 a subdirectory (a nested archive), 31 its end.
constexpr std::uint8_t kOldStored = 1, kLastReadable = 9, kFirstInfo = 20, kLastInfo = 29, kSubdir = 30,
                       kSubdirEnd = 31;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }

const char* MethodName(std::uint8_t m) {
  static const char* const kNames[] = {"",         "Stored",   "Stored",   "Packed",   "Squeezed", "Crunched",
                                       "Crunched", "Crunched", "Crunched", "Squashed", "Crushed",  "Distill"};
  if (m < sizeof kNames / sizeof *kNames) return kNames[m];
  return m == kSubdir ? "Subdir" : "Unknown";
}

class ArcBackend : public Backend {
 public:
  Status Open(const std::string& dosArchive, const std::string& password) override {
    archive_ = dosArchive;
    password_ = password;
    at_ = 0;
    ended_ = false;
    ahead_.Reset();
    if (file_.Open(dosArchive)) return Status::kCannotOpen;
    size_ = file_.Size();
    unsigned char b[2];
    if (file_.ReadAt(0, b, 2) != 2 || b[0] != kMark || (b[1] > kLastReadable + 2 && b[1] < kFirstInfo) ||
        b[1] > kSubdirEnd) {
      error_ = "no ARC header";
      return Status::kNotArchive;
    }
    return Status::kOk;
  }

  Status Next(Member& m) override {
    for (;;) {
      if (ended_) return Status::kEnd;
      ahead_.Seek(at_);
      const unsigned char* h = ahead_.Ahead(2);
      if (!h || h[0] != kMark) return Damaged("broken header");
      method_ = h[1];
      if (method_ == 0 || method_ == kSubdirEnd) {  // the end (PAK's extra records may follow)
        ended_ = true;
        return Status::kEnd;
      }
      std::size_t length = method_ == kOldStored ? 25 : 29;
      if (!(h = ahead_.Ahead(length))) return Damaged("archive ends inside a header");
      std::uint32_t packed = U32(h + 15);
      dataAt_ = at_ + length;
      at_ = dataAt_ + packed;
      if (at_ > size_) return Damaged("archive ends inside a member");
      if (method_ >= kFirstInfo && method_ <= kLastInfo) continue;
      m = Member();
      for (int i = 2; i < 15 && h[i]; ++i) m.name += static_cast<char>(h[i]);
      m.packed = packed;
      m.size = method_ == kOldStored ? packed : U32(h + 25);
      m.date = U16(h + 19);
      m.time = U16(h + 21);
      crc_ = U16(h + 23);
      m.method = MethodName(method_);
      m.attr = 0x20;
      current_ = m;
      header_.assign(h, h + length);
      return Status::kOk;
    }
  }

  Status Read(DataSink& sink) override {
    if (current_.size == 0) {
      error_ = "bad CRC";
      return crc_ == 0 ? Status::kOk : Status::kDamaged;
    }
    if (method_ > kLastReadable) {
      error_ = std::string(MethodName(method_)) + " data";
      return Status::kUnsupported;
    }
    std::vector<Piece> pieces = {{0, current_.size, crc_}};
    if (!dir_.Made() && !dir_.Make()) {
      error_ = "cannot make a temporary directory";
      return Status::kUnsupported;
    }
    bool withArc = !password_.empty();
    std::string tool = dos::FindHostTool(withArc ? "arc" : "nomarch");
    if (tool.empty()) {
      error_ = withArc ? "the host has no arc program" : "the host has no nomarch program";
      return Status::kUnsupported;
    }
    std::string copy = dir_.Entry("COPY.ARC"), out = dir_.Entry("MEMBER.OUT");
    if (!dir_.HasRoomFor(Blocks(header_.size() + current_.packed + 2) + Blocks(current_.size))) {
      error_ = kNoRoomText;
      return Status::kNoRoom;
    }
    if (Status s = WriteCopy(copy); s != Status::kOk) return s;
    // The copy holds this member alone, so the program prints all it holds
    // and is never handed the stored name. Its data is deciphered already,
    // so arc is never handed the password either.
    std::vector<dos::ToolArg> args;
    if (withArc) args = {{"p"}, {copy, true}};
    else args = {{"-p"}, {"-U"}, {copy, true}};
    std::uint16_t term = 0;
    if (dos::RunHostTool(tool, args, dir_.Name(), out, term)) {
      error_ = "cannot start " + tool;
      return Status::kUnsupported;
    }
    Status s = CopyChecked(out, current_.size, pieces, Check::kCrc16, sink, withArc);
    if (s == Status::kDamaged) {
      error_ = "bad CRC";
      if (withArc) return Status::kBadPassword;  // ARC does not mark what it enciphered
    }
    return s;
  }

  std::string ErrorText() const override { return error_; }

 private:
  // A one-member archive: the current member's header under a plain name,
  // its data (deciphered with the password), the end mark.
  Status WriteCopy(const std::string& copy) {
    std::vector<unsigned char> header = header_;
    static const char kName[13] = "MEMBER";
    std::copy(kName, kName + sizeof kName, header.begin() + 2);
    static const unsigned char kEnd[2] = {kMark, 0};
    InputCopy out;
    bool written = out.Create(copy) && out.Put(header.data(), header.size());
    if (written && !PutData(out) && !out.Short()) {
      error_ = "cannot read the member";
      return Status::kDamaged;
    }
    written = written && out.Put(kEnd, sizeof kEnd);
    if (out.Close() && written) return Status::kOk;
    error_ = out.Short() ? kNoRoomText : "cannot write into TMPDIR";
    return out.Short() ? Status::kNoRoom : Status::kUnsupported;
  }

  // The member's packed data into out. ARC enciphers the packed data by
  // exclusive or with the password's bytes in rotation, from the first byte
  // of each member, the letters taken in capitals.
  bool PutData(InputCopy& out) {
    if (password_.empty()) return out.PutFrom(file_, dataAt_, current_.packed);
    std::string key = password_;
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::vector<unsigned char> buffer(std::size_t{1} << 16);
    std::uint64_t at = dataAt_, left = current_.packed, k = 0;
    while (left) {
      std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
      if (file_.ReadAt(at, buffer.data(), n) != n) return false;
      for (std::size_t i = 0; i < n; ++i, k = (k + 1) % key.size()) buffer[i] ^= static_cast<unsigned char>(key[k]);
      if (!out.Put(buffer.data(), n)) return false;
      at += n;
      left -= n;
    }
    return true;
  }

  Status Damaged(const char* why) {
    error_ = why;
    ended_ = true;
    return Status::kDamaged;
  }

  DosStream file_;
  ReadAhead ahead_{file_};  // the headers, from one window
  PrivateDir dir_;
  std::string archive_, password_, error_;
  std::uint64_t at_ = 0, dataAt_ = 0, size_ = 0;
  std::uint8_t method_ = 0;
  std::uint16_t crc_ = 0;
  bool ended_ = false;
  Member current_;
  std::vector<unsigned char> header_;  // the current member's header as stored
};

}  // namespace

std::unique_ptr<Backend> MakeArcBackend() { return std::make_unique<ArcBackend>(); }

}  // namespace unpack
