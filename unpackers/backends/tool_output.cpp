#include "unpackers/backends/tool_output.h"

#include <zlib.h>

#include <algorithm>

#include "dos/exec/host_tool.h"
#include "dos/files/files.h"
#include "dos/files/host_links.h"
#include "unpackers/backends/dos_stream.h"

namespace unpack {

bool PrivateDir::Make() {
  Remove();
  return dos::MakePrivateDir(name_) == 0;
}

void PrivateDir::Remove() {
  if (!name_.empty()) dos::RemovePrivateDir(name_);
  name_.clear();
}

bool PrivateDir::HasRoomFor(std::uint64_t bytes) const {
  std::uint64_t free = 0;
  return dos::FreeSpaceAt(name_, free) != 0 || free >= bytes;
}

std::string PrivateDir::Entry(const std::string& stored) const {
  std::string name = name_ + "\\";
  for (char c : stored) name += c == '/' ? '\\' : c;
  return name;
}

InputCopy::~InputCopy() {
  if (open_) dos::CloseFile(handle_);
}

bool InputCopy::Create(const std::string& dosName) { return open_ = dos::CreateFile(dosName.c_str(), 0, handle_) == 0; }

bool InputCopy::Put(const void* data, std::size_t size) {
  std::uint32_t done = 0;
  if (dos::WriteFileLarge(handle_, data, static_cast<std::uint32_t>(size), done) == 0 && done == size) return true;
  short_ = true;
  return false;
}

bool InputCopy::PutFrom(DosStream& from, std::uint64_t offset, std::uint64_t size) {
  buffer_.resize(1 << 20);
  while (size) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer_.size()));
    if (from.ReadAt(offset, buffer_.data(), n) != n || !Put(buffer_.data(), n)) return false;
    offset += n;
    size -= n;
  }
  return true;
}

bool InputCopy::Close() {
  if (!open_) return false;
  open_ = false;
  return dos::CloseFile(handle_) == 0;
}

namespace {

// Eight tables: entry[0] the byte-at-a-time one, entry[k] a byte followed
// by k zero bytes, so that eight bytes take one step (slicing by eight).
struct Crc16Table {
  std::uint16_t entry[8][256];
  constexpr Crc16Table() : entry() {
    for (unsigned i = 0; i < 256; ++i) {
      std::uint16_t crc = static_cast<std::uint16_t>(i);
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
      entry[0][i] = crc;
    }
    for (unsigned k = 1; k < 8; ++k)
      for (unsigned i = 0; i < 256; ++i)
        entry[k][i] = static_cast<std::uint16_t>((entry[k - 1][i] >> 8) ^ entry[0][entry[k - 1][i] & 0xFF]);
  }
};
constexpr Crc16Table kCrc16;

}  // namespace

std::uint16_t Crc16(std::uint16_t crc, const void* data, std::size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  const auto& t = kCrc16.entry;
  for (; size >= 8; size -= 8, p += 8) {
    unsigned x = crc ^ (p[0] | (p[1] << 8));
    crc = static_cast<std::uint16_t>(t[7][x & 0xFF] ^ t[6][x >> 8] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^
                                     t[1][p[6]] ^ t[0][p[7]]);
  }
  while (size--) crc = static_cast<std::uint16_t>((crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF]);
  return crc;
}

namespace {

constexpr std::uint32_t kChunk = 1 << 20;

// Reads the file through once: its size and the CRC of every piece.
bool Verify(std::uint16_t h, std::uint64_t size, const std::vector<Piece>& pieces, Check check, bool trailer) {
  std::vector<unsigned char> buf(kChunk);
  std::uint64_t at = 0;
  std::size_t piece = 0;
  std::uint32_t crc = 0;
  for (;;) {
    std::uint32_t done = 0;
    std::uint32_t want = trailer ? static_cast<std::uint32_t>(std::min<std::uint64_t>(kChunk, size - at)) : kChunk;
    if (want == 0) break;
    if (dos::ReadFileLarge(h, buf.data(), want, done)) return false;
    if (done == 0) break;
    std::uint32_t used = 0;
    while (used < done) {
      if (piece >= pieces.size()) return false;  // longer than the archive says
      const Piece& p = pieces[piece];
      std::uint64_t left = p.offset + p.size - (at + used);
      std::uint32_t n = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, done - used));
      if (check == Check::kCrc32) crc = static_cast<std::uint32_t>(crc32(crc, buf.data() + used, n));
      else crc = Crc16(static_cast<std::uint16_t>(crc), buf.data() + used, n);
      used += n;
      if (at + used == p.offset + p.size) {
        if (crc != p.crc) return false;
        crc = 0;
        ++piece;
      }
    }
    at += done;
  }
  // Empty pieces at the end (an empty member) still have to match.
  while (piece < pieces.size() && pieces[piece].size == 0) {
    if (pieces[piece].crc != 0) return false;
    ++piece;
  }
  return at == size && piece == pieces.size();
}

}  // namespace

Status CopyChecked(const std::string& dosFile, std::uint64_t size, const std::vector<Piece>& pieces, Check check,
                   DataSink& sink, bool trailerAllowed) {
  if (dos::IsHostLink(dosFile.c_str())) return Status::kDamaged;
  std::uint16_t h;
  if (dos::OpenFile(dosFile.c_str(), dos::kOpenRead | dos::kOpenNoInherit, h)) return Status::kDamaged;
  bool good = Verify(h, size, pieces, check, trailerAllowed);
  std::uint32_t pos;
  Status s = good ? Status::kOk : Status::kDamaged;
  if (good && dos::SeekFile(h, 0, 0, pos) == 0) {
    std::vector<unsigned char> buf(kChunk);
    for (std::uint64_t left = size; left;) {
      std::uint32_t done = 0;
      std::uint32_t want = static_cast<std::uint32_t>(std::min<std::uint64_t>(kChunk, left));
      if (dos::ReadFileLarge(h, buf.data(), want, done)) {
        s = Status::kDamaged;
        break;
      }
      if (done == 0) break;
      left -= done;
      if (!sink.Put(buf.data(), done)) {
        s = Status::kSinkFailed;
        break;
      }
    }
  }
  dos::CloseFile(h);
  return s;
}

}  // namespace unpack
