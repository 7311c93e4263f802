#include "unpackers/backends/lzo_backend.h"

#include <lzo/lzo1x.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "dos/files/dostime.h"
#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/read_ahead.h"

namespace unpack {

namespace {

const unsigned char kMagic[9] = {0x89, 'L', 'Z', 'O', 0x00, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kMaxBlock = 64u << 20;  // lzop writes at most 256 KB

// Header flags.
constexpr std::uint32_t kAdler32D = 0x1, kAdler32C = 0x2, kExtraField = 0x40, kCrc32D = 0x100, kCrc32C = 0x200,
                        kFilter = 0x800, kHeaderCrc32 = 0x1000;

std::uint32_t Be16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] << 8 | p[1]); }
std::uint32_t Be32(const unsigned char* p) { return Be16(p) << 16 | Be16(p + 2); }

// What a member's header says, and where its blocks start.
struct LzoHeader {
  std::uint32_t flags = 0;
  std::uint8_t method = 0;
  std::uint64_t blocksAt = 0;
};

class LzoBackend : public Backend {
 public:
  Status Open(const std::string& dosArchive, const std::string&) override {
    at_ = 0;
    first_ = true;
    if (lzo_init() != LZO_E_OK) return Status::kUnsupported;
    ahead_.Reset();
    if (file_.Open(dosArchive)) return Status::kCannotOpen;
    size_ = file_.Size();
    unsigned char magic[9];
    if (file_.ReadAt(0, magic, 9) != 9 || std::memcmp(magic, kMagic, 9) != 0) {
      error_ = "no lzop header";
      return Status::kNotArchive;
    }
    fallbackName_ = NameFromArchive(dosArchive);
    return Status::kOk;
  }

  // Reads the header at at_ and walks the block headers after it, for the
  // packed size; at_ then stands after the member's end mark.
  Status Next(Member& m) override {
    read_ = false;
    if (!first_ && at_ >= size_) return Status::kEnd;
    first_ = false;
    if (!ReadHeader(m)) return Status::kDamaged;
    std::uint64_t at = header_.blocksAt, packed = 0, size = 0;
    for (;;) {
      std::uint32_t dlen, clen;
      unsigned skip;
      if (!BlockHeader(at, dlen, clen, skip)) return Status::kDamaged;
      if (dlen == 0) {
        at += 4;
        break;
      }
      at += skip + clen;
      packed += clen;
      size += dlen;
      if (at > size_) {
        error_ = "archive ends inside a block";
        return Status::kDamaged;
      }
    }
    m.size = size;
    m.packed = packed;
    at_ = at;
    return Status::kOk;
  }

  Status Read(DataSink& sink) override {
    if (read_) return Status::kDamaged;
    read_ = true;
    std::uint64_t at = header_.blocksAt;
    std::vector<unsigned char> in, out;
    for (;;) {
      std::uint32_t dlen, clen;
      unsigned skip;
      if (!BlockHeader(at, dlen, clen, skip)) return Status::kDamaged;
      if (dlen == 0) return Status::kOk;
      ahead_.Seek(at + 8);
      const unsigned char* sums = ahead_.Ahead(skip - 8);
      if (!sums) return Damaged("archive ends inside a block");
      std::uint32_t dsum = Be32(sums);
      bool hasCsum = (header_.flags & (kAdler32C | kCrc32C)) && clen < dlen;
      std::uint32_t csum = hasCsum ? Be32(sums + (skip - 8 - 4)) : 0;
      in.resize(clen);
      if (file_.ReadAt(at + skip, in.data(), clen) != clen) return Damaged("archive ends inside a block");
      at += skip + clen;
      if (hasCsum && Sum(header_.flags & kCrc32C, in.data(), clen) != csum) return Damaged("bad checksum");
      const unsigned char* data = in.data();
      if (clen < dlen) {
        out.resize(dlen);
        lzo_uint got = dlen;
        if (lzo1x_decompress_safe(in.data(), clen, out.data(), &got, nullptr) != LZO_E_OK || got != dlen)
          return Damaged("bad compressed data");
        data = out.data();
      }
      if ((header_.flags & (kAdler32D | kCrc32D)) && Sum(header_.flags & kCrc32D, data, dlen) != dsum)
        return Damaged("bad checksum");
      if (!sink.Put(data, dlen)) return Status::kSinkFailed;
    }
  }

  std::string ErrorText() const override { return error_; }

 private:
  Status Damaged(const char* why) {
    error_ = why;
    return Status::kDamaged;
  }

  static std::uint32_t Sum(bool crc, const unsigned char* p, std::size_t n) {
    return crc ? static_cast<std::uint32_t>(crc32(0, p, static_cast<uInt>(n)))
               : static_cast<std::uint32_t>(adler32(1, p, static_cast<uInt>(n)));
  }

  // A block's sizes and the bytes before its data; false when it is broken.
  bool BlockHeader(std::uint64_t at, std::uint32_t& dlen, std::uint32_t& clen, unsigned& skip) {
    ahead_.Seek(at);
    const unsigned char* b = ahead_.Ahead(4);
    if (!b) return Fail("archive ends inside a member");
    dlen = Be32(b);
    clen = 0;
    skip = 4;
    if (dlen == 0) return true;
    if (!(b = ahead_.Ahead(8))) return Fail("archive ends inside a member");
    clen = Be32(b + 4);
    if (dlen > kMaxBlock || clen > dlen || clen == 0) return Fail("bad block header");
    skip = 8;
    if (header_.flags & (kAdler32D | kCrc32D)) skip += 4;
    if ((header_.flags & (kAdler32C | kCrc32C)) && clen < dlen) skip += 4;
    return true;
  }

  bool Fail(const char* why) {
    error_ = why;
    return false;
  }

  bool ReadHeader(Member& m) {
    std::uint64_t at = at_;
    ahead_.Seek(at);
    const unsigned char* magic = ahead_.Ahead(9);
    if (!magic || std::memcmp(magic, kMagic, 9) != 0) return Fail("no lzop header");
    at += 9;
    std::vector<unsigned char> sum;  // the bytes the header check covers
    auto take = [&](std::size_t n) -> const unsigned char* {
      ahead_.Seek(at);
      const unsigned char* h = ahead_.Ahead(n);
      if (!h) return nullptr;
      sum.insert(sum.end(), h, h + n);
      at += n;
      return h;
    };
    const unsigned char* p = take(6);
    if (!p) return Fail("short header");
    std::uint32_t version = Be16(p), needed = Be16(p + 4);
    if (version < 0x0900) return Fail("unknown lzop version");
    if (version < 0x0940) {  // no "version needed" word in old headers
      sum.resize(sum.size() - 2);
      at -= 2;
      needed = 0;
    }
    if (needed > 0x1040) return Fail("made by a newer lzop");
    if (!(p = take(version >= 0x0940 ? 2 : 1))) return Fail("short header");
    header_.method = p[0];
    if (!(p = take(4))) return Fail("short header");
    header_.flags = Be32(p);
    if (header_.flags & kFilter) {
      if (!take(4)) return Fail("short header");
      m.method = "Filtered";
    }
    if (!(p = take(version >= 0x0940 ? 12 : 8))) return Fail("short header");
    std::uint64_t mtime = Be32(p + 4);
    if (version >= 0x0940) mtime |= static_cast<std::uint64_t>(Be32(p + 8)) << 32;
    if (!(p = take(1))) return Fail("short header");
    std::size_t nameLength = p[0];
    std::string name;
    if (nameLength) {
      if (!(p = take(nameLength))) return Fail("short header");
      name.assign(reinterpret_cast<const char*>(p), nameLength);
    }
    ahead_.Seek(at);
    const unsigned char* check = ahead_.Ahead(4);
    if (!check) return Fail("short header");
    at += 4;
    if (Sum(header_.flags & kHeaderCrc32, sum.data(), sum.size()) != Be32(check)) return Fail("bad header checksum");
    if (header_.flags & kExtraField) {
      ahead_.Seek(at);
      const unsigned char* len = ahead_.Ahead(4);
      if (!len) return Fail("short header");
      at += 4 + static_cast<std::uint64_t>(Be32(len)) + 4;
    }
    if (header_.method < 1 || header_.method > 3) return Fail("unknown method");
    if (!(header_.flags & kFilter)) m.method = header_.method == 3 ? "LZO1X-999" : "LZO1X-1";
    m.name = name.empty() ? fallbackName_ : name;
    for (char& c : m.name)
      if (c == '\\') c = '/';
    dos::HostTimeToDos(static_cast<std::time_t>(mtime), m.time, m.date);
    header_.blocksAt = at;
    return true;
  }

  // The archive's own name, less .lzo or .tzo (.tzo: a tar inside).
  static std::string NameFromArchive(const std::string& dosArchive) {
    std::size_t cut = dosArchive.find_last_of("\\:");
    std::string base = cut == std::string::npos ? dosArchive : dosArchive.substr(cut + 1);
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) {
      std::string ext = base.substr(dot);
      for (char& c : ext) c = static_cast<char>(c | 0x20);
      if (ext == ".lzo") base.resize(dot);
      else if (ext == ".tzo") base = base.substr(0, dot) + ".tar";
    }
    return base;
  }

  DosStream file_;
  ReadAhead ahead_{file_};  // headers and block headers, from one window
  LzoHeader header_;
  std::uint64_t at_ = 0, size_ = 0;
  bool first_ = true, read_ = false;
  std::string fallbackName_, error_;
};

}  // namespace

std::unique_ptr<Backend> MakeLzoBackend() { return std::make_unique<LzoBackend>(); }

}  // namespace unpack
