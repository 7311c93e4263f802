// Archive reader: finds the main header, walks the header chain, delivers file
// data across volume boundaries and changes volumes.
#include "vex/reader.h"

#include <cstdio>
#include <cstring>

#include "dos/files/files.h"
#include "vex/comment_display.h"
#include "vex/console.h"
#include "vex/decoder/crc.h"
#include "vex/decrypt.h"
#include "vex/fslayer.h"
#include "vex/messages.h"

namespace vex {

ArchiveReader Archive;
std::uint8_t (&HeaderBuffer)[kHeaderBufferSize] = Archive.Header;
char ArchivePath[kPathSize] = {};
char AuthenticityText[kAuthenticitySize] = {};

namespace {

// The open volume through the DOS file services.
class DosVolume : public ArchiveFile {
 public:
  std::uint16_t handle = 0;
  bool opened = false;

  bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) override {
    got = 0;
    return dos::ReadFileLarge(handle, buffer, count, got) == 0;
  }
  bool Seek(std::uint32_t offset) override {
    std::uint32_t pos;
    if (dos::SeekFile(handle, 0, 0, pos) != 0) return false;
    return Skip(offset);
  }
  // Moves the file position by a 32-bit unsigned distance.
  bool Skip(std::uint32_t distance) override {
    std::uint32_t pos;
    while (distance > 0) {
      std::uint32_t step = distance > 0x40000000u ? 0x40000000u : distance;
      if (dos::SeekFile(handle, static_cast<dos::i32>(step), 1, pos) != 0) return false;
      distance -= step;
    }
    return true;
  }
  bool Position(std::uint32_t& offset) override { return dos::SeekFile(handle, 0, 1, offset) == 0; }
  bool Size(std::uint32_t& size) override { return dos::SeekFile(handle, 0, 2, size) == 0; }
};

// The run's answers to the reader: ErrorCode stops it, a read error is
// reported, the next volume is asked for.
class RunEvents : public ReaderEvents {
 public:
  bool Stopped() override { return ErrorCode != 0; }
  void ReadFailed() override {
    Write(kMsgReadError);
    ErrorCode = kExitReadError;
  }
  bool NextVolume() override { return OpenNextVolume(); }
};

DosVolume Volume;
RunEvents Events;

}  // namespace

std::uint16_t HeaderWord(int offset) { return Archive.Word(offset); }
std::uint32_t HeaderLong(int offset) { return Archive.Long(offset); }
std::uint8_t HeaderType() { return Archive.Type(); }
std::uint16_t HeaderFlags() { return Archive.Flags(); }
bool CurrentIsEncryptedFile() { return Archive.EncryptedFile(); }

bool ArchiveIsOpen() { return Volume.opened; }

void CloseArchive() {
  if (Volume.opened) dos::CloseFile(Volume.handle);
  Volume.opened = false;
}

bool ReadNextHeader(bool reportBroken) {
  // In the header chain (reportBroken) the archive is damaged when it ends
  // inside a header or inside the data before it; the end of the file
  // exactly after the last file's data is the normal end.
  switch (Archive.ReadNextHeader(reportBroken)) {
    case HeaderResult::kGood: return true;
    case HeaderResult::kBadCrc:
      if (reportBroken) {
        Write(kMsgArchiveBroken);
        DamageFound = true;
      }
      return false;
    case HeaderResult::kCutShort:
      if (reportBroken) DamageFound = true;
      return false;
    case HeaderResult::kEnd: break;
  }
  return false;
}

bool FindMainHeader() { return Archive.FindMainHeader(); }

std::uint32_t ReadData(void* buffer, std::uint32_t count) { return Archive.ReadData(buffer, count); }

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
  if (OpenRead(ArchivePath, Volume.handle) != 0) {
    Print(kMsgErrorOpening, ArchivePath);
    return false;
  }
  Volume.opened = true;
  Archive.Attach(&Volume, &Events);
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
    std::uint16_t date = static_cast<std::uint16_t>(Archive.CreationTime >> 16);
    std::snprintf(AuthenticityText, sizeof AuthenticityText, "created on %d.%d.%d by \n%s", date & 31, (date >> 5) & 15,
                  1980 + (date >> 9), text);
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
