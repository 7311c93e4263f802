// Archive identification: the type code of a file from its contents.
// Sets job.IsMultiVolume / job.IsAvLocked for the types that carry flags.
#pragma once
#include <cstdint>
#include "common/short_string.h"

std::uint8_t IdentifyArchive(const ShortString& archiveName);
