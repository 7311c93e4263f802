#include "unpackers/backends/libarchive_backend.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dos/files/dostime.h"
#include "dos/names/longnames.h"
#include "dos/text/cp437.h"
#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/header_peek.h"
#include "unpackers/backends/rar_start.h"
#include "unpackers/backends/stream_name.h"
#include "unpackers/backends/zip_directory.h"
#include "unpackers/backends/zip_old_member.h"
#include "unpackers/zipmethods/methods.h"

namespace unpack {

namespace {

class LibarchiveBackend : public Backend {
 public:
  explicit LibarchiveBackend(LibFormat format) : format_(format) {}
  ~LibarchiveBackend() override { Finish(); }

  Status Open(const std::string& dosArchive, const std::string& password) override {
    Finish();
    archiveName_ = dosArchive;
    hadPassword_ = !password.empty();
    password_ = password;
    zipEntry_ = nullptr;
    if (file_.Open(dosArchive)) return Status::kCannotOpen;
    a_ = archive_read_new();
    SupportFormats();
    if (!password.empty()) archive_read_add_passphrase(a_, password.c_str());
    else if (ask_) archive_read_set_passphrase_callback(a_, this, &LibarchiveBackend::AskCallback);
    if (format_ == LibFormat::kZip) zipDirectory_.Read(file_);
    if (format_ == LibFormat::kTarOrStream && StartsWithGzip()) file_.InflateGzip();
    if (format_ == LibFormat::kRar) {
      // By the whole signature; behind a self-extractor's program the
      // archive is read from where it starts.
      RarStart start = FindRarStart(file_);
      rar5_ = start.version == RarVersion::kRar5;
      if (start.offset && !file_.SetStart(start.offset)) return Status::kCannotOpen;
    }
    if (file_.AttachTo(a_) != ARCHIVE_OK) {
      // gzip data of no bytes: one empty member (libarchive finds no format
      // in nothing).
      emptyStream_ = file_.InflatedNothing();
      if (emptyStream_) return Status::kOk;
      Remember();
      return Status::kNotArchive;
    }
    return Status::kOk;
  }

  Status Next(Member& m) override {
    if (emptyStream_) return EmptyStreamMember(m);
    archive_entry* e = nullptr;
    int r = archive_read_next_header(a_, &e);
    if (r == ARCHIVE_EOF) return Status::kEnd;
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
      Remember();
      // A first header that no format reads: not an archive of this kind.
      return members_ == 0 && archive_format(a_) == 0 ? Status::kNotArchive : Status::kDamaged;
    }
    ++members_;
    m = Member();
    split_ = false;
    zipEntry_ = nullptr;
    if (r == ARCHIVE_WARN) Remember();
    if (archive_format(a_) == ARCHIVE_FORMAT_RAW) {
      // A lone compressed stream is no archive unless a filter unpacked it.
      if (archive_filter_count(a_) < 2 && !file_.Inflating()) {
        error_ = "not a compressed file";
        return Status::kNotArchive;
      }
      m.name = StreamMemberName(file_, archiveName_);
      m.sizeKnown = false;
      m.packed = file_.Size();
    } else {
      m.name = EntryName(e);
      m.size = archive_entry_size_is_set(e) ? static_cast<std::uint64_t>(archive_entry_size(e)) : 0;
      m.sizeKnown = archive_entry_size_is_set(e);
      if (format_ == LibFormat::kTarOrStream) {
        // A sparse member stores only its data; the rest are holes.
        std::uint64_t stored = m.size;
        if (archive_entry_sparse_reset(e) > 0) {
          stored = 0;
          la_int64_t at, length;
          while (archive_entry_sparse_next(e, &at, &length) == ARCHIVE_OK)
            if (length > 0) stored += static_cast<std::uint64_t>(length);
          if (stored > m.size) stored = m.size;
          m.holes = m.size - stored;
        }
        m.packed = stored;
      }
      if (format_ == LibFormat::kZip) zipEntry_ = zipDirectory_.Fill(m);
      else PeekHeader(format_, rar5_, file_, static_cast<std::uint64_t>(archive_read_header_position(a_)), m, split_);
    }
    if (archive_format(a_) != ARCHIVE_FORMAT_RAW) {
      dos::HostTimeToDos(archive_entry_mtime(e), m.time, m.date);
    } else if (long stored = GzipStoredTime(file_)) {
      dos::HostTimeToDos(stored, m.time, m.date);
    } else {
      file_.FileTime(m.time, m.date);  // a lone stream without a time: the archive's own
    }
    unsigned type = archive_entry_filetype(e);
    m.isDir = type == AE_IFDIR;
    m.isLink = type == AE_IFLNK || archive_entry_hardlink(e) != nullptr || (type != 0 && type != AE_IFREG && !m.isDir);
    m.encrypted = archive_entry_is_encrypted(e);
    if (m.encrypted && rar5_) m.hasCrc = false;  // RAR 5 stores a keyed form of it
    current_ = m;
    if (const char* to = archive_entry_hardlink_utf8(e)) m.hardLinkTo = Cp437OrUnderscores(to);
    else if (const char* raw = archive_entry_hardlink(e)) m.hardLinkTo = raw;
    if (!(archive_entry_perm(e) & 0200)) m.attr |= 0x01;
    if (m.isDir) m.attr |= 0x10;
    return Status::kOk;
  }

  Status Read(DataSink& sink) override {
    if (emptyStream_) return Status::kOk;
    if (format_ == LibFormat::kZip && zipEntry_ && zipmethods::IsOurMethod(zipEntry_->method))
      return ReadOldMethod(sink);
    const void* block;
    size_t size;
    la_int64_t offset;
    std::uint64_t written = 0;
    uLong crc = crc32(0, nullptr, 0);
    for (;;) {
      int r = archive_read_data_block(a_, &block, &size, &offset);
      if (r == ARCHIVE_EOF) {
        // A sparse member that ends in a hole.
        if (current_.holes && current_.sizeKnown && written < current_.size) {
          if (!sink.Hole(current_.size - written)) return Status::kSinkFailed;
          written = current_.size;
        }
        if (split_) {
          error_ = "the member is split over volumes that are not all here";
          return Status::kDamaged;
        }
        if (current_.sizeKnown && !current_.isDir && written != current_.size) {
          error_ = "data cut short";
          return Status::kDamaged;
        }
        // libarchive does not check the CRC of every RAR member (stored ones).
        if (current_.hasCrc && crc != current_.crc) {
          error_ = "CRC error";
          return Status::kDamaged;
        }
        return Status::kOk;
      }
      if (r != ARCHIVE_OK) {
        Remember();
        return DataFailure();
      }
      // Sparse members: the gap before a block is a hole (never beyond the
      // member's size, whatever the map says).
      if (offset > 0 && written < static_cast<std::uint64_t>(offset)) {
        std::uint64_t gap = static_cast<std::uint64_t>(offset) - written;
        if (current_.sizeKnown && written + gap + size > current_.size) {
          error_ = "sparse map beyond the member's size";
          return Status::kDamaged;
        }
        if (!sink.Hole(gap)) return Status::kSinkFailed;
        written += gap;
      }
      if (current_.sizeKnown && written + size > current_.size) {
        error_ = "more data than the member's size";
        return Status::kDamaged;
      }
      if (size && !sink.Put(block, size)) return Status::kSinkFailed;
      if (current_.hasCrc) crc = crc32(crc, static_cast<const Bytef*>(block), static_cast<uInt>(size));
      written += size;
    }
  }

  std::string ErrorText() const override { return error_; }
  void AllowPasswordQuestions(PasswordQuestion ask) override { ask_ = ask; }

 private:
  // libarchive asks again after a wrong answer; three answers are enough.
  static const char* AskCallback(archive*, void* self) {
    auto* b = static_cast<LibarchiveBackend*>(self);
    if (b->asked_ >= 3 || !b->ask_(b->archiveName_, b->answer_)) return nullptr;
    ++b->asked_;
    b->hadPassword_ = true;
    return b->answer_.c_str();
  }

  // A member libarchive has no decoder for: read by us from its local
  // header, with the line's password, the one given before, or the user's
  // answer (three tries for the archive, as libarchive's own questions).
  Status ReadOldMethod(DataSink& sink) {
    ZipOldMember member(file_, *zipEntry_);
    Status s = member.Open(error_);
    if (s != Status::kOk || !member.Encrypted()) return s == Status::kOk ? member.Decode(sink, error_) : s;
    std::string password = password_.empty() ? answer_ : password_;
    while (password.empty() || !member.PasswordFits(password)) {
      bool tried = !password.empty();
      if (!ask_ || !password_.empty() || asked_ >= 3 || !ask_(archiveName_, answer_)) {
        error_ = tried ? "wrong password" : "needs a password";
        return tried ? Status::kBadPassword : Status::kNeedPassword;
      }
      ++asked_;
      hadPassword_ = true;
      password = answer_;
    }
    return member.Decode(sink, error_);
  }

  void SupportFormats() {
    switch (format_) {
      // ZIP names without the UTF-8 flag are taken as UTF-8 where they are
      // valid UTF-8 (made on a UTF-8 host), else as the CP437 bytes DOS
      // archivers store. RAR names without a Unicode form are DOS names:
      // code page 437.
      case LibFormat::kZip: archive_read_support_format_zip(a_); break;
      case LibFormat::kRar:
        archive_read_support_format_rar(a_);
        archive_read_support_format_rar5(a_);
        archive_read_set_format_option(a_, "rar", "hdrcharset", "CP437");
        break;
      case LibFormat::kTarOrStream:
        archive_read_support_format_tar(a_);
        archive_read_support_format_raw(a_);
        archive_read_support_filter_gzip(a_);
        archive_read_support_filter_compress(a_);
        archive_read_support_filter_bzip2(a_);
        archive_read_support_filter_xz(a_);
        break;
    }
  }

  Status EmptyStreamMember(Member& m) {
    if (members_++) return Status::kEnd;
    m = Member();
    m.name = StreamMemberName(file_, archiveName_);
    m.packed = file_.Size();
    if (long stored = GzipStoredTime(file_)) dos::HostTimeToDos(stored, m.time, m.date);
    else file_.FileTime(m.time, m.date);
    current_ = m;
    return Status::kOk;
  }

  bool StartsWithGzip() {
    unsigned char magic[2];
    return file_.ReadAt(0, magic, 2) == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
  }

  // The stored name in CP437: from its UTF-8 form where every character has
  // a CP437 byte, else the bytes as stored (DOS archives store CP437).
  static std::string EntryName(archive_entry* e) {
    const char* utf8 = archive_entry_pathname_utf8(e);
    if (utf8) return Cp437OrUnderscores(utf8);
    const char* raw = archive_entry_pathname(e);
    return raw ? raw : "";
  }

  // Each character in CP437, or "_" where code page 437 has none (the DOS
  // layer makes host names from CP437 only).
  static std::string Cp437OrUnderscores(const std::string& utf8) {
    std::string out, cp;
    if (dos::Utf8ToCp437(utf8, out)) return out;
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
      std::size_t n = 1;
      unsigned char c = static_cast<unsigned char>(utf8[i]);
      if (c >= 0xF0) n = 4;
      else if (c >= 0xE0) n = 3;
      else if (c >= 0xC0) n = 2;
      n = std::min(n, utf8.size() - i);
      out += dos::Utf8ToCp437(utf8.substr(i, n), cp) ? cp : "_";
      i += n;
    }
    return out;
  }

  Status DataFailure() const {
    if (error_.find("assphrase") != std::string::npos || error_.find("password") != std::string::npos)
      return hadPassword_ ? Status::kBadPassword : Status::kNeedPassword;
    if (error_.find("nsupported") != std::string::npos || error_.find("not supported") != std::string::npos)
      return Status::kUnsupported;
    return Status::kDamaged;
  }

  void Remember() {
    const char* text = a_ ? archive_error_string(a_) : nullptr;
    error_ = text ? text : "unreadable archive";
  }

  void Finish() {
    if (a_) archive_read_free(a_);
    a_ = nullptr;
    file_.Close();
    members_ = 0;
    asked_ = 0;
    emptyStream_ = false;
  }

  LibFormat format_;
  archive* a_ = nullptr;
  DosStream file_;
  ZipDirectory zipDirectory_;
  const ZipEntry* zipEntry_ = nullptr;  // the directory's entry of the current member
  std::string password_;                // the line's
  Member current_;
  std::string archiveName_;
  std::string error_;
  bool hadPassword_ = false;
  PasswordQuestion ask_ = nullptr;
  std::string answer_;
  int asked_ = 0;
  int members_ = 0;
  bool rar5_ = false;         // the RAR signature is the RAR 5 one
  bool split_ = false;        // the current member is split over volumes
  bool emptyStream_ = false;  // gzip data of no bytes
};

}  // namespace

std::unique_ptr<Backend> MakeLibarchiveBackend(LibFormat format) { return std::make_unique<LibarchiveBackend>(format); }

}  // namespace unpack
