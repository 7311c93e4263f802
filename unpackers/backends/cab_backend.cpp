#include "unpackers/backends/cab_backend.h"

#include <mspack.h>

#include "dos/text/cp437.h"
#include "unpackers/backends/mspack_errors.h"
#include "unpackers/backends/mspack_io.h"

namespace unpack {

namespace {

const char* MethodName(const mscabd_folder* folder) {
  if (!folder) return "";
  switch (MSCABD_COMP_METHOD(folder->comp_type)) {
    case MSCAB_COMP_NONE: return "Stored";
    case MSCAB_COMP_MSZIP: return "MSZIP";
    case MSCAB_COMP_QUANTUM: return "Quantum";
    case MSCAB_COMP_LZX: return "LZX";
  }
  return "Unknown";
}

// The stored name with "/" between components, in code page 437: a name
// flagged as UTF-8 is converted where CP437 has its characters, other
// bytes above 127 become "_".
std::string StoredName(const mscabd_file* f) {
  std::string raw = f->filename ? f->filename : "";
  if (f->attribs & MSCAB_ATTRIB_UTF_NAME) {
    std::string cp;
    if (dos::Utf8ToCp437(raw, cp)) raw = cp;
    else
      for (char& c : raw)
        if (static_cast<unsigned char>(c) >= 0x80) c = '_';
  }
  for (char& c : raw)
    if (c == '\\') c = '/';
  return raw;
}

class CabBackend : public Backend {
 public:
  ~CabBackend() override {
    if (cab_) cabd_->close(cabd_, cab_);
    if (cabd_) mspack_destroy_cab_decompressor(cabd_);
  }

  Status Open(const std::string& dosArchive, const std::string&) override {
    mspack_system* sys = io_.System();
    if (!sys || !(cabd_ = mspack_create_cab_decompressor(sys))) {
      error_ = "libmspack cannot be used";
      return Status::kNotArchive;
    }
    cab_ = cabd_->open(cabd_, dosArchive.c_str());
    if (!cab_) {
      int e = cabd_->last_error(cabd_);
      error_ = MspackErrorText(e);
      return e == MSPACK_ERR_OPEN ? Status::kCannotOpen : Status::kNotArchive;
    }
    return Status::kOk;
  }

  Status Next(Member& m) override {
    current_ = current_ ? current_->next : (started_ ? nullptr : cab_->files);
    started_ = true;
    if (!current_) return Status::kEnd;
    const mscabd_file* f = current_;
    m.name = StoredName(f);
    m.size = f->length;
    m.attr = static_cast<std::uint8_t>(f->attribs & 0x27);
    m.method = MethodName(f->folder);
    int year = f->date_y < 1980 ? 0 : f->date_y - 1980;
    m.date = static_cast<std::uint16_t>((year & 0x7F) << 9 | (f->date_m & 0x0F) << 5 | (f->date_d & 0x1F));
    m.time = static_cast<std::uint16_t>((f->time_h & 0x1F) << 11 | (f->time_m & 0x3F) << 5 | ((f->time_s / 2) & 0x1F));
    return Status::kOk;
  }

  Status Read(DataSink& sink) override {
    if (!current_) return Status::kDamaged;
    io_.SendTo(&sink);
    int e = cabd_->extract(cabd_, current_, MspackIo::kSinkName);
    if (io_.SinkRefused()) return Status::kSinkFailed;
    if (e != MSPACK_ERR_OK) {
      error_ = MspackErrorText(e);
      return Status::kDamaged;
    }
    if (io_.Written() != current_->length) {
      error_ = "wrong length";
      return Status::kDamaged;
    }
    return Status::kOk;
  }

  std::string ErrorText() const override { return error_; }

 private:
  MspackIo io_;
  mscab_decompressor* cabd_ = nullptr;
  mscabd_cabinet* cab_ = nullptr;
  mscabd_file* current_ = nullptr;
  bool started_ = false;
  std::string error_;
};

}  // namespace

std::unique_ptr<Backend> MakeCabBackend() { return std::make_unique<CabBackend>(); }

}  // namespace unpack
