// VEX archive reader: main-header search, header chain, file data across
// volumes, volume names.
//
// Format notes: every header starts with a 16-bit CRC (low word of the CRC
// register over the body), a 16-bit body size counted from offset 4, the type
// byte (0 main, 1 file) and 16-bit flags; flag bit 0 adds a 32-bit data size
// at offset 7. All numbers are little-endian.
#pragma once
#include <cstdint>

#include "vex/header_format.h"
#include "vex/state.h"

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

extern std::uint8_t HeaderBuffer[kHeaderBufferSize];
extern std::uint32_t DataLeft;
extern char ArchivePath[kPathSize];
extern bool Solid;
extern bool MultiVolume;
extern std::uint8_t VolumeNumber;
extern std::uint32_t CreationTime;
// Room for the whole prepared text (the stored text may take 255 bytes).
constexpr int kAuthenticitySize = 300;
extern char AuthenticityText[kAuthenticitySize];

std::uint16_t HeaderWord(int offset);
std::uint32_t HeaderLong(int offset);
std::uint8_t HeaderType();
std::uint16_t HeaderFlags();
bool CurrentIsEncryptedFile();

bool OpenArchive(const char* path, bool reportInvalid);
void CloseArchive();
bool ArchiveIsOpen();
bool FindMainHeader();
bool ReadNextHeader(bool reportBroken);
std::uint32_t ReadData(void* buffer, std::uint32_t count);
bool OpenNextVolume();
// Forms the name of the next volume in place (X.VEX -> X.V00 ... X.V99 -> X.100).
void NextVolumeName(char* path);
void ReportAuthenticity();

}  // namespace vex
