#include "unpackers/backends/zip_old_member.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "unpackers/zipmethods/methods.h"
#include "unpackers/zipmethods/zip_crypto.h"

namespace unpack {

namespace {

using zipmethods::Decoded;

constexpr std::uint16_t kFlagStrongEncryption = 0x0040;

// The member's packed bytes in chunks, read through the DOS stream and
// deciphered when a cipher is given.
class FileSource : public zipmethods::ByteSource {
 public:
  FileSource(DosStream& file, std::uint64_t offset, std::uint64_t size, zipmethods::ZipCrypto* cipher)
      : file_(file), at_(offset), left_(size), cipher_(cipher), buffer_(std::min<std::uint64_t>(size, 64 * 1024)) {}

  std::size_t Next(const std::uint8_t*& data) override {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left_, buffer_.size()));
    if (n == 0) return 0;
    n = file_.ReadAt(at_, buffer_.data(), n);
    left_ = n == 0 ? 0 : left_ - n;
    at_ += n;
    if (cipher_) cipher_->Decrypt(buffer_.data(), n);
    data = buffer_.data();
    return n;
  }

 private:
  DosStream& file_;
  std::uint64_t at_, left_;
  zipmethods::ZipCrypto* cipher_;
  std::vector<std::uint8_t> buffer_;
};

// Passes the bytes on with their CRC-32.
class CrcSink : public DataSink {
 public:
  explicit CrcSink(DataSink& out) : out_(out) {}
  bool Put(const void* data, std::size_t size) override {
    crc = crc32(crc, static_cast<const Bytef*>(data), static_cast<uInt>(size));
    return out_.Put(data, size);
  }
  uLong crc = crc32(0, nullptr, 0);

 private:
  DataSink& out_;
};

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }

}  // namespace

// Format notes: the local header (PK 3 4, 30 bytes) has its flags at 6 and
// name and extra field lengths at 26 and 28; the data follows them. Its
// sizes and CRC may be zero (flag bit 3: they follow the data), so the
// directory's are used.
Status ZipOldMember::Open(std::string& error) {
  unsigned char h[30];
  if (file_.ReadAt(entry_.localHeader, h, sizeof h) != sizeof h || std::memcmp(h, "PK\x03\x04", 4) != 0) {
    error = "no local header where the directory says";
    return Status::kDamaged;
  }
  flags_ = static_cast<std::uint16_t>(U16(h + 6));
  data_ = entry_.localHeader + 30 + U16(h + 26) + U16(h + 28);
  if (data_ + entry_.packed > file_.Size() || data_ + entry_.packed < data_) {
    error = "member data cut short";
    return Status::kDamaged;
  }
  if (flags_ & kFlagStrongEncryption) {
    error = "strong encryption";
    return Status::kUnsupported;
  }
  if (Encrypted() && entry_.packed < zipmethods::kCryptHeaderSize) {
    error = "encryption header cut short";
    return Status::kDamaged;
  }
  return Status::kOk;
}

bool ZipOldMember::PasswordFits(const std::string& password) {
  std::uint8_t header[zipmethods::kCryptHeaderSize];
  if (file_.ReadAt(data_, header, sizeof header) != sizeof header) return false;
  zipmethods::ZipCrypto cipher(password);
  cipher.Decrypt(header, sizeof header);
  if (header[11] != zipmethods::CryptCheckByte(flags_, entry_.crc, entry_.time)) return false;
  password_ = password;
  return true;
}

Status ZipOldMember::Decode(DataSink& sink, std::string& error) {
  std::unique_ptr<zipmethods::ZipCrypto> cipher;
  std::uint64_t offset = data_, packed = entry_.packed;
  if (Encrypted()) {
    // The header is deciphered again: it stirs the keys for the data.
    cipher = std::make_unique<zipmethods::ZipCrypto>(password_);
    std::uint8_t header[zipmethods::kCryptHeaderSize];
    if (file_.ReadAt(data_, header, sizeof header) != sizeof header) return Status::kDamaged;
    cipher->Decrypt(header, sizeof header);
    offset += sizeof header;
    packed -= sizeof header;
  }
  FileSource source(file_, offset, packed, cipher.get());
  CrcSink checked(sink);
  zipmethods::Result r = zipmethods::DecodeMethod(entry_.method, flags_, source, entry_.size, checked);
  Status failed = Encrypted() ? Status::kBadPassword : Status::kDamaged;
  switch (r.status) {
    case Decoded::kSinkFailed: return Status::kSinkFailed;
    case Decoded::kBadData:
    case Decoded::kCutShort:
      error = std::string(ZipMethodName(entry_.method)) + " data damaged (" + r.why + ")";
      return failed;
    case Decoded::kOk: break;
  }
  if (checked.crc != entry_.crc) {
    error = "CRC error";
    return failed;
  }
  return Status::kOk;
}

}  // namespace unpack
