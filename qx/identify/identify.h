// Archive identification: the type code of a file from its contents.
// Sets job.IsMultiVolume / job.IsAvLocked for the types that carry flags.
#pragma once
#include <cstdint>
#include "common/short_string.h"
#include "qx/identify/core.h"

std::uint8_t IdentifyArchive(const ShortString& archiveName);
// True when the last IdentifyArchive found its file but could not read it
// (code 0 then, as for a file of no known type).
bool LastArchiveUnreadable();

// The steps on a file name; each opens and closes the file.
// Image size from the MZ header; -1 if the file cannot be opened or read.
std::int32_t ExeImageSize(const ShortString& name);
// Starts with "MZ" or "ZM" and has a positive image size.
bool IsDosExe(const ShortString& name);
// Up to 255 bytes after the DOS image (or from the start) into header;
// false for files below 20 bytes or that cannot be opened.
bool ReadHeader(const ShortString& name, ShortString& header);
// The last three bytes of the file match the pattern of kind.
bool TailCheck(const ShortString& name, TailKind kind);
// The walk of ARC-style headers: 1 ARC, 9 HYP, 16 PAK, 17 ARC+ or 0.
std::uint8_t ProbeArcFamily(const ShortString& name);
