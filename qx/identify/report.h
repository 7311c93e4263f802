// Type names and the identification report line.
#pragma once
#include <cstdint>
#include "common/short_string.h"

ShortString TypeName(std::uint8_t code);  // capacity 22
// Writes the report for name and code (suppressed by /Q except under /I).
void ReportType(const ShortString& name, std::uint8_t code);
// The name the reports give the archive being processed (Job.ReportName,
// else Job.ArchiveName).
const ShortString& ReportedArchiveName();
