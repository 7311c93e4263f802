// Archive reader: finds the main header, walks the header chain, delivers file
// data across volume boundaries and changes volumes.
#include "vex/reader.h"

#include <cstdio>
#include <cstring>

#include "dos/files.h"
#include "vex/comment_display.h"
#include "vex/console.h"
#include "vex/crc.h"
#include "vex/decrypt.h"
#include "vex/fslayer.h"
#include "vex/messages.h"

namespace vex {

std::uint8_t HeaderBuffer[kHeaderBufferSize];
std::uint32_t DataLeft = 0;
char ArchivePath[kPathSize] = {};
bool Solid = false;
bool MultiVolume = false;
std::uint8_t VolumeNumber = 0;
std::uint32_t CreationTime = 0;
char AuthenticityText[kAuthenticitySize] = {};

namespace {

std::uint16_t ArchiveHandle = 0;
bool ArchiveOpened = false;
std::uint8_t ScratchBuffer[kScratchSize];  // the main-header search window
std::uint8_t HeaderRest[kScratchSize];     // a long header past what HeaderBuffer keeps
const char kSignature[] = "**VEX**";

// Moves the file position by a 32-bit unsigned distance.
bool SeekForward(std::uint32_t distance) {
  std::uint32_t pos;
  while (distance > 0) {
    std::uint32_t step = distance > 0x40000000u ? 0x40000000u : distance;
    if (dos::SeekFile(ArchiveHandle, static_cast<dos::i32>(step), 1, pos) != 0) return false;
    distance -= step;
  }
  return true;
}

bool SeekAbsolute(std::uint32_t offset) {
  std::uint32_t pos;
  if (dos::SeekFile(ArchiveHandle, 0, 0, pos) != 0) return false;
  return SeekForward(offset);
}

// Reads up to count bytes; returns the number read (0 on error or end).
std::uint32_t ReadRaw(void* buffer, std::uint32_t count, bool* failed = nullptr) {
  std::uint32_t done = 0;
  std::uint16_t err = dos::ReadFileLarge(ArchiveHandle, buffer, count, done);
  if (failed) *failed = err != 0;
  return err != 0 ? 0 : done;
}

// True when the file position lies beyond the end of the volume: the data
// of the previous header was cut short.
bool PastEnd() {
  std::uint32_t here, end;
  if (dos::SeekFile(ArchiveHandle, 0, 1, here) != 0) return false;
  if (dos::SeekFile(ArchiveHandle, 0, 2, end) != 0) return false;
  SeekAbsolute(here);
  return here > end;
}

}  // namespace

std::uint16_t HeaderWord(int offset) {
  return static_cast<std::uint16_t>(HeaderBuffer[offset] | HeaderBuffer[offset + 1] << 8);
}

std::uint32_t HeaderLong(int offset) {
  return HeaderWord(offset) | static_cast<std::uint32_t>(HeaderWord(offset + 2)) << 16;
}

std::uint8_t HeaderType() { return HeaderBuffer[4]; }
std::uint16_t HeaderFlags() { return HeaderWord(5); }

bool CurrentIsEncryptedFile() {
  return HeaderType() == kFileHeader && (HeaderFlags() & kFlagEncrypted);
}

bool ArchiveIsOpen() { return ArchiveOpened; }

void CloseArchive() {
  if (ArchiveOpened) dos::CloseFile(ArchiveHandle);
  ArchiveOpened = false;
}

bool ReadNextHeader(bool reportBroken) {
  // In the header chain (reportBroken) the archive is damaged when it ends
  // inside a header or inside the data before it; the end of the file
  // exactly after the last file's data is the normal end.
  auto cutShort = [reportBroken] {
    if (reportBroken) DamageFound = true;
    return false;
  };
  if (!SeekForward(DataLeft)) return false;
  DataLeft = 0;
  std::uint32_t head = ReadRaw(HeaderBuffer, 4);
  if (head < 4) {
    if (head > 0 || (reportBroken && PastEnd())) return cutShort();
    return false;
  }
  std::uint32_t size = HeaderWord(2);
  std::uint32_t kept = size < kHeaderBodyKept ? size : kHeaderBodyKept;
  std::uint32_t got = ReadRaw(HeaderBuffer + 4, kept);
  // A short header must not show fields of the previous one.
  std::memset(HeaderBuffer + 4 + got, 0, kHeaderBufferSize - 4 - got);
  if (got < kept) return cutShort();
  std::uint32_t crc = CrcUpdate(0xFFFFFFFFu, HeaderBuffer + 4, kept);
  for (std::uint32_t rest = size - kept; rest > 0;) {
    std::uint32_t piece = rest < kScratchSize ? rest : kScratchSize;
    if (ReadRaw(HeaderRest, piece) < piece) return cutShort();
    crc = CrcUpdate(crc, HeaderRest, piece);
    rest -= piece;
  }
  DataLeft = (HeaderFlags() & kFlagDataSize) ? HeaderLong(kOffPackedSize) : 0;
  bool good = (crc & 0xFFFF) == HeaderWord(0);
  if (!good && reportBroken) {
    Write(kMsgArchiveBroken);
    DamageFound = true;
  }
  return good;
}


bool FindMainHeader() {
  DataLeft = 0;
  std::memset(ScratchBuffer, 0, sizeof ScratchBuffer);
  std::uint32_t keep = 0;
  std::uint32_t total = 0;
  while (total < kSearchLimit) {
    std::uint32_t start = total;
    std::uint32_t got = ReadRaw(ScratchBuffer + keep, kScratchSize - keep);
    if (got == 0) return false;
    total += got;
    std::uint32_t valid = keep + got;
    for (std::uint32_t i = 0; i + 7 <= valid; ++i) {
      if (ScratchBuffer[i] != '*' || std::memcmp(ScratchBuffer + i, kSignature, 7) != 0)
        continue;
      if (start + i < keep + 7) continue;  // the header would begin before the file
      DataLeft = 0;
      if (!SeekAbsolute(start - keep + i - 7)) continue;
      if (ReadNextHeader(false)) {
        std::uint16_t flags = HeaderFlags();
        Solid = (flags & kFlagSolid) != 0;
        MultiVolume = (flags & kFlagMultiVolume) != 0;
        VolumeNumber = HeaderBuffer[kOffVolume];
        CreationTime = HeaderLong(kOffCreation);
        return true;
      }
    }
    if (!SeekAbsolute(total)) return false;
    if (valid < kScratchSize) return false;  // that was the end of the file
    std::memmove(ScratchBuffer, ScratchBuffer + kScratchSize - 512, 512);
    keep = 512;
  }
  return false;
}

std::uint32_t ReadData(void* buffer, std::uint32_t count) {
  bool encrypted = CurrentIsEncryptedFile();
  std::uint32_t wanted = encrypted ? (count + 7) & ~7u : count;
  std::uint8_t* pos = static_cast<std::uint8_t*>(buffer);
  std::uint32_t delivered = 0;
  while (ErrorCode == 0 && wanted > 0 && DataLeft > 0) {
    std::uint32_t n = DataLeft < wanted ? DataLeft : wanted;
    DataLeft -= n;
    bool failed = false;
    std::uint32_t got = ReadRaw(pos, n, &failed);
    if (failed) {
      Write(kMsgReadError);
      ErrorCode = kExitReadError;
    }
    delivered += got;
    pos += n;
    wanted -= n;
    if (DataLeft == 0 && (HeaderFlags() & kFlagToNext)) {
      if (!OpenNextVolume()) break;
    }
  }
  if (CurrentIsEncryptedFile()) DecryptBuffer(static_cast<std::uint8_t*>(buffer), delivered);
  return delivered < count ? delivered : count;
}

void NextVolumeName(char* path) {
  char* dot = std::strrchr(path, '.');
  char* slash = std::strrchr(path, '\\');
  if (dot && slash && dot < slash) dot = nullptr;
  int number = -1;
  if (dot && dot[1] != 0) {
    char c1 = dot[1];
    char c2 = dot[2] ? dot[2] : 0;
    char c3 = (c2 && dot[3]) ? dot[3] : 0;
    number = 10 * (c2 - '0') + (c3 - '0');
    if (number < 0 || number > 99) number = -1;
    if (c1 >= '0' && c1 <= '9') number += 100 * (c1 - '0');
  }
  number += 1;
  if (!dot) {
    // No extension yet: one is added, room permitting.
    if (std::strlen(path) + 4 >= static_cast<std::size_t>(kPathSize)) return;
    std::strcat(path, ".");
    dot = path + std::strlen(path) - 1;
  } else if (dot + 4 >= path + kPathSize) {
    return;
  }
  if (number <= -1) {
    std::memcpy(dot + 1, "VEX", 4);
  } else {
    dot[1] = number < 100 ? 'V' : static_cast<char>('0' + (number / 100) % 10);
    dot[2] = static_cast<char>('0' + (number / 10) % 10);
    dot[3] = static_cast<char>('0' + number % 10);
    dot[4] = 0;
  }
}

bool OpenArchive(const char* path, bool reportInvalid) {
  CloseArchive();
  if (path != ArchivePath) CopyText(ArchivePath, path, kPathSize);
  UpperAscii(ArchivePath);
  if (OpenRead(ArchivePath, ArchiveHandle) != 0) {
    Print(kMsgErrorOpening, ArchivePath);
    return false;
  }
  ArchiveOpened = true;
  if (!FindMainHeader()) {
    if (reportInvalid) Print(kMsgInvalidArchive, ArchivePath);
    CloseArchive();
    return false;
  }
  Print(kMsgProcessing, ArchivePath);
  AuthenticityText[0] = 0;
  if (HeaderFlags() & kFlagAuthenticity) {
    int length = HeaderBuffer[kOffAuthLength];
    char text[256];
    std::memcpy(text, HeaderBuffer + kOffAuthText, length);
    text[length] = 0;
    std::uint16_t date = static_cast<std::uint16_t>(CreationTime >> 16);
    std::snprintf(AuthenticityText, sizeof AuthenticityText, "created on %d.%d.%d by \n%s",
                  date & 31, (date >> 5) & 15, 1980 + (date >> 9), text);
  }
  if (!NotExtracting) ShowComment("Main comment", true);
  return true;
}

bool OpenNextVolume() {
  CloseArchive();
  NextVolumeName(ArchivePath);
  for (;;) {
    bool exists = Exists(ArchivePath);
    if (exists && AlwaysNextVolume) break;
    Beep();
    char question[kPathSize + 40];
    std::snprintf(question, sizeof question, "Ready to process %s?", ArchivePath);
    int answer = AskChoice(question);
    if (answer >= 2) {
      ErrorCode = kExitVolumeRefused;
      return false;
    }
    AlwaysNextVolume = answer == 1;
    if (Exists(ArchivePath)) break;
  }
  if (!OpenArchive(ArchivePath, true)) {
    Write(kMsgVolumeOpenFailed);
    ErrorCode = kExitVolumeMissing;
    return false;
  }
  return ReadNextHeader(true);
}

void ReportAuthenticity() {
  if (AuthenticityText[0]) Print("\n\nAuthenticity Verification:\n%s", AuthenticityText);
}

}  // namespace vex
