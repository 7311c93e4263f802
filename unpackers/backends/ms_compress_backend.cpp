#include "unpackers/backends/ms_compress_backend.h"

#include <mspack.h>

#include <cstring>

#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/mspack_errors.h"
#include "unpackers/backends/mspack_io.h"

namespace unpack {

namespace {

const unsigned char kSzdd[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
const unsigned char kSzddQbasic[8] = {'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1};
const unsigned char kKwaj[8] = {'K', 'W', 'A', 'J', 0x88, 0xF0, 0x27, 0xD1};

const char* KwajMethod(unsigned type) {
  switch (type) {
    case MSKWAJ_COMP_NONE: return "Stored";
    case MSKWAJ_COMP_XOR: return "XOR";
    case MSKWAJ_COMP_SZDD: return "LZSS";
    case MSKWAJ_COMP_LZH: return "LZ+Huffman";
    case MSKWAJ_COMP_MSZIP: return "MSZIP";
  }
  return "Unknown";
}

std::string BaseName(const std::string& dosArchive) {
  std::size_t cut = dosArchive.find_last_of("\\:");
  return cut == std::string::npos ? dosArchive : dosArchive.substr(cut + 1);
}

class MsCompressBackend : public Backend {
 public:
  ~MsCompressBackend() override {
    if (szdd_) szddd_->close(szddd_, szdd_);
    if (szddd_) mspack_destroy_szdd_decompressor(szddd_);
    if (kwaj_) kwajd_->close(kwajd_, kwaj_);
    if (kwajd_) mspack_destroy_kwaj_decompressor(kwajd_);
  }

  Status Open(const std::string& dosArchive, const std::string&) override {
    unsigned char magic[8] = {};
    {
      DosStream file;
      if (file.Open(dosArchive)) return Status::kCannotOpen;
      file.ReadAt(0, magic, 8);
      file.FileTime(time_, date_);
      packed_ = file.Size();
    }
    mspack_system* sys = io_.System();
    if (!sys) return Fail("libmspack cannot be used");
    int e = MSPACK_ERR_SIGNATURE;
    if (!std::memcmp(magic, kSzdd, 8) || !std::memcmp(magic, kSzddQbasic, 8)) {
      if (!(szddd_ = mspack_create_szdd_decompressor(sys))) return Fail("out of memory");
      if ((szdd_ = szddd_->open(szddd_, dosArchive.c_str()))) {
        name_ = RestoredName(dosArchive, szdd_->missing_char);
        length_ = static_cast<std::uint64_t>(szdd_->length);
        method_ = "LZSS";
        return Status::kOk;
      }
      e = szddd_->last_error(szddd_);
    } else if (!std::memcmp(magic, kKwaj, 8)) {
      if (!(kwajd_ = mspack_create_kwaj_decompressor(sys))) return Fail("out of memory");
      if ((kwaj_ = kwajd_->open(kwajd_, dosArchive.c_str()))) {
        name_ = kwaj_->filename && *kwaj_->filename ? kwaj_->filename : RestoredName(dosArchive, 0);
        lengthKnown_ = (kwaj_->headers & MSKWAJ_HDR_HASLENGTH) != 0;
        length_ = lengthKnown_ ? static_cast<std::uint64_t>(kwaj_->length) : 0;
        method_ = KwajMethod(kwaj_->comp_type);
        return Status::kOk;
      }
      e = kwajd_->last_error(kwajd_);
    }
    return Fail(MspackErrorText(e));
  }

  Status Next(Member& m) override {
    if (given_) return Status::kEnd;
    given_ = true;
    m.name = name_;
    for (char& c : m.name)
      if (c == '\\') c = '/';
    m.size = length_;
    m.sizeKnown = lengthKnown_;
    m.packed = packed_;
    m.method = method_;
    m.time = time_;
    m.date = date_;
    return Status::kOk;
  }

  Status Read(DataSink& sink) override {
    io_.SendTo(&sink);
    int e = szdd_ ? szddd_->extract(szddd_, szdd_, MspackIo::kSinkName)
                  : kwajd_->extract(kwajd_, kwaj_, MspackIo::kSinkName);
    if (io_.SinkRefused()) return Status::kSinkFailed;
    if (e != MSPACK_ERR_OK) {
      error_ = MspackErrorText(e);
      return Status::kDamaged;
    }
    if (lengthKnown_ && io_.Written() != length_) {
      error_ = "wrong length";
      return Status::kDamaged;
    }
    return Status::kOk;
  }

  std::string ErrorText() const override { return error_; }

 private:
  Status Fail(const char* why) {
    error_ = why;
    return Status::kNotArchive;
  }

  MspackIo io_;
  msszdd_decompressor* szddd_ = nullptr;
  msszddd_header* szdd_ = nullptr;
  mskwaj_decompressor* kwajd_ = nullptr;
  mskwajd_header* kwaj_ = nullptr;
  std::string name_, method_, error_;
  std::uint64_t length_ = 0, packed_ = 0;
  bool lengthKnown_ = true, given_ = false;
  std::uint16_t time_ = 0, date_ = 0;
};

}  // namespace

std::string RestoredName(const std::string& dosArchive, char missing) {
  std::string name = BaseName(dosArchive);
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return name;
  const unsigned char c = static_cast<unsigned char>(missing);
  if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|. ", missing)) missing = 0;  // no name character
  if (missing != 0) {
    // The DOS name is upper case; the letter as COMPRESS kept it may not be.
    bool lower = false;
    for (char ch : name) lower = lower || (ch >= 'a' && ch <= 'z');
    name.back() = !lower && missing >= 'a' && missing <= 'z' ? static_cast<char>(missing - 32) : missing;
  } else if (name.back() == '_') {
    name.pop_back();
    if (name.back() == '.') name.pop_back();
  }
  return name;
}

std::unique_ptr<Backend> MakeMsCompressBackend() { return std::make_unique<MsCompressBackend>(); }

}  // namespace unpack
