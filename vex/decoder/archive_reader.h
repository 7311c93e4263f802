// VEX archive reader: main-header search, header chain, file data across
// volumes (deciphered), over a volume given as an ArchiveFile.
//
// Format notes: every header starts with a 16-bit CRC (low word of the CRC
// register over the body), a 16-bit body size counted from offset 4, the type
// byte (0 main, 1 file) and 16-bit flags; flag bit 0 adds a 32-bit data size
// at offset 7. All numbers are little-endian.
#pragma once
#include <cstdint>

#include "vex/decoder/cipher.h"
#include "vex/decoder/header_format.h"

namespace vex {

constexpr int kHeaderBufferSize = 4107;
constexpr int kHeaderBodyKept = 4103;
constexpr int kScratchSize = 4096;
constexpr std::uint32_t kSearchLimit = 0x1C00000;  // 28 MB

// File-header field offsets.
constexpr int kOffPackedSize = 7;
constexpr int kOffSize = 11;
constexpr int kOffTime = 15;
constexpr int kOffDate = 17;
constexpr int kOffAttributes = 19;
constexpr int kOffFileCrc = 23;
constexpr int kOffMethod = 27;
constexpr int kOffParameter = 29;
constexpr int kOffNameLength = 33;
constexpr int kOffName = 35;
// Main-header field offsets.
constexpr int kOffSignature = 7;
constexpr int kOffVolume = 17;
constexpr int kOffCreation = 18;
constexpr int kOffAuthLength = 30;
constexpr int kOffAuthText = 31;

// One volume: a file read from its current position.
class ArchiveFile {
 public:
  virtual ~ArchiveFile() = default;
  // Up to count bytes; false on a read error.
  virtual bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) = 0;
  virtual bool Seek(std::uint32_t offset) = 0;    // from the start
  virtual bool Skip(std::uint32_t distance) = 0;  // forward from here; may pass the end
  virtual bool Position(std::uint32_t& offset) = 0;
  virtual bool Size(std::uint32_t& size) = 0;
};

// What the reader's owner decides while file data is read.
class ReaderEvents {
 public:
  virtual ~ReaderEvents() = default;
  // True when reading is to stop (a cancel or an earlier error).
  virtual bool Stopped() = 0;
  virtual void ReadFailed() = 0;
  // The current file goes on in the next volume: Attach it, find its main
  // header and read its first header (the continuation). False when there
  // is none.
  virtual bool NextVolume() = 0;
};

enum class HeaderResult {
  kGood,
  kEnd,       // the volume ends (or its position cannot be had)
  kCutShort,  // the volume ends inside a header or inside the data before it
  kBadCrc,    // a complete header whose CRC is wrong
};

class ArchiveReader {
 public:
  // The current header, CRC and size fields included; of a longer body only
  // the first kHeaderBodyKept bytes stay. The comment decoder writes into
  // the rest.
  std::uint8_t Header[kHeaderBufferSize] = {};
  std::uint32_t DataLeft = 0;  // data bytes of the current header not yet read
  bool Solid = false;          // from the main header
  bool MultiVolume = false;
  std::uint8_t VolumeNumber = 0;
  std::uint32_t CreationTime = 0;

  void Attach(ArchiveFile* file, ReaderEvents* events);

  std::uint16_t Word(int offset) const { return static_cast<std::uint16_t>(Header[offset] | Header[offset + 1] << 8); }
  std::uint32_t Long(int offset) const { return Word(offset) | static_cast<std::uint32_t>(Word(offset + 2)) << 16; }
  std::uint8_t Type() const { return Header[4]; }
  std::uint16_t Flags() const { return Word(5); }
  bool EncryptedFile() const { return Type() == kFileHeader && (Flags() & kFlagEncrypted); }

  // Scans for the signature from the start (up to 28 MB) and reads the
  // main header there; true when one with a right CRC was found.
  bool FindMainHeader();
  // Skips the rest of the current header's data and reads the next header.
  // inChain: a read that ends exactly at the volume's end is told apart
  // from one that stopped past it (cut data).
  HeaderResult ReadNextHeader(bool inChain);
  // The current file's data, continued from the next volume when the header
  // says so, deciphered when encrypted. Returns the bytes delivered, at most
  // count (requests for encrypted data are read in whole 8-byte blocks).
  std::uint32_t ReadData(void* buffer, std::uint32_t count);

  // The key for encrypted files; an empty password deciphers nothing.
  void SetPassword(const char* password);
  // Every file starts a new cipher chain.
  void StartChain();

 private:
  std::uint32_t ReadRaw(void* buffer, std::uint32_t count, bool* failed = nullptr);
  bool PastEnd();

  ArchiveFile* file_ = nullptr;
  ReaderEvents* events_ = nullptr;
  std::uint8_t scratch_[kScratchSize] = {};  // the main-header search window
  std::uint8_t rest_[kScratchSize] = {};     // a long header past what Header keeps
  BlowfishKey key_ = {};
  bool keyed_ = false;
  std::uint8_t chain_[8] = {};
};

}  // namespace vex
