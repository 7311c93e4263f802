#include "vex/decoder/archive_reader.h"

#include <cstring>

#include "vex/decoder/crc.h"

namespace vex {

namespace {

const char kSignature[] = "**VEX**";

}  // namespace

void ArchiveReader::Attach(ArchiveFile* file, ReaderEvents* events) {
  file_ = file;
  events_ = events;
  DataLeft = 0;
}

std::uint32_t ArchiveReader::ReadRaw(void* buffer, std::uint32_t count, bool* failed) {
  std::uint32_t done = 0;
  bool ok = file_ && file_->Read(buffer, count, done);
  if (failed) *failed = !ok;
  return ok ? done : 0;
}

// True when the file position lies beyond the end of the volume: the data
// of the previous header was cut short.
bool ArchiveReader::PastEnd() {
  std::uint32_t here, end;
  if (!file_->Position(here) || !file_->Size(end)) return false;
  file_->Seek(here);
  return here > end;
}

HeaderResult ArchiveReader::ReadNextHeader(bool inChain) {
  if (!file_ || !file_->Skip(DataLeft)) return HeaderResult::kEnd;
  DataLeft = 0;
  std::uint32_t head = ReadRaw(Header, 4);
  if (head < 4) {
    if (head > 0 || (inChain && PastEnd())) return HeaderResult::kCutShort;
    return HeaderResult::kEnd;
  }
  std::uint32_t size = Word(2);
  std::uint32_t kept = size < kHeaderBodyKept ? size : kHeaderBodyKept;
  std::uint32_t got = ReadRaw(Header + 4, kept);
  // A short header must not show fields of the previous one.
  std::memset(Header + 4 + got, 0, kHeaderBufferSize - 4 - got);
  if (got < kept) return HeaderResult::kCutShort;
  std::uint32_t crc = CrcUpdate(0xFFFFFFFFu, Header + 4, kept);
  for (std::uint32_t rest = size - kept; rest > 0;) {
    std::uint32_t piece = rest < kScratchSize ? rest : kScratchSize;
    if (ReadRaw(rest_, piece) < piece) return HeaderResult::kCutShort;
    crc = CrcUpdate(crc, rest_, piece);
    rest -= piece;
  }
  DataLeft = (Flags() & kFlagDataSize) ? Long(kOffPackedSize) : 0;
  return (crc & 0xFFFF) == Word(0) ? HeaderResult::kGood : HeaderResult::kBadCrc;
}

bool ArchiveReader::FindMainHeader() {
  DataLeft = 0;
  std::memset(scratch_, 0, sizeof scratch_);
  std::uint32_t keep = 0;
  std::uint32_t total = 0;
  while (total < kSearchLimit) {
    std::uint32_t start = total;
    std::uint32_t got = ReadRaw(scratch_ + keep, kScratchSize - keep);
    if (got == 0) return false;
    total += got;
    std::uint32_t valid = keep + got;
    for (std::uint32_t i = 0; i + 7 <= valid; ++i) {
      if (scratch_[i] != '*' || std::memcmp(scratch_ + i, kSignature, 7) != 0) continue;
      if (start + i < keep + 7) continue;  // the header would begin before the file
      DataLeft = 0;
      if (!file_->Seek(start - keep + i - 7)) continue;
      if (ReadNextHeader(false) == HeaderResult::kGood) {
        std::uint16_t flags = Flags();
        Solid = (flags & kFlagSolid) != 0;
        MultiVolume = (flags & kFlagMultiVolume) != 0;
        VolumeNumber = Header[kOffVolume];
        CreationTime = Long(kOffCreation);
        return true;
      }
    }
    // A failed candidate's header read moved the file position (a long
    // header reads past the window): the scan goes on where the window
    // ends, over the file's own bytes.
    if (!file_->Seek(total)) return false;
    if (valid < kScratchSize) return false;  // that was the end of the file
    std::memmove(scratch_, scratch_ + kScratchSize - 512, 512);
    keep = 512;
  }
  return false;
}

std::uint32_t ArchiveReader::ReadData(void* buffer, std::uint32_t count) {
  bool encrypted = EncryptedFile();
  std::uint32_t wanted = encrypted ? (count + 7) & ~7u : count;
  std::uint8_t* pos = static_cast<std::uint8_t*>(buffer);
  std::uint32_t delivered = 0;
  while (!events_->Stopped() && wanted > 0 && DataLeft > 0) {
    std::uint32_t n = DataLeft < wanted ? DataLeft : wanted;
    DataLeft -= n;
    bool failed = false;
    std::uint32_t got = ReadRaw(pos, n, &failed);
    if (failed) events_->ReadFailed();
    delivered += got;
    pos += n;
    wanted -= n;
    if (DataLeft == 0 && (Flags() & kFlagToNext)) {
      if (!events_->NextVolume()) break;
    }
  }
  if (EncryptedFile() && keyed_) DecryptCbc(key_, chain_, static_cast<std::uint8_t*>(buffer), delivered);
  return delivered < count ? delivered : count;
}

void ArchiveReader::SetPassword(const char* password) {
  keyed_ = password[0] != 0;
  if (keyed_) SetKeyFromPassword(key_, password);
}

void ArchiveReader::StartChain() { std::memset(chain_, 0, sizeof chain_); }

}  // namespace vex
