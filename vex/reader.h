// DEVEX's archive reader: the run's one ArchiveReader over the open volume,
// with the messages, the volume questions and the volume names.
#pragma once
#include <cstdint>

#include "vex/decoder/archive_reader.h"
#include "vex/state.h"

namespace vex {

extern ArchiveReader Archive;
// Archive.Header.
extern std::uint8_t (&HeaderBuffer)[kHeaderBufferSize];
extern char ArchivePath[kPathSize];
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
