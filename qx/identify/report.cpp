// The identification report: one line with the file's type name, its
// multi-volume / locked flags and its code.
#include "qx/identify/report.h"

#include <string>

#include "dos/files/console.h"
#include "dos/text/printable.h"
#include "qx/identify/type_names.h"
#include "qx/job.h"

ShortString TypeName(std::uint8_t code) { return ShortString(kTypeNames[code], 22); }

namespace {

std::string_view FlagText(bool multiVolume, bool avLocked) {
  if (multiVolume && avLocked) return "  (mv archive + AV-secured/locked)";
  if (multiVolume) return "  (multiple volume archive)";
  if (avLocked) return "  (AV-secured/locked)";
  return "";
}

}  // namespace

const ShortString& ReportedArchiveName() { return job.ReportName.Empty() ? job.ArchiveName : job.ReportName; }

void ReportType(const ShortString& name, std::uint8_t code) {
  // /Q silences the report, but not under /I and never the "File not found"
  // report of a pattern that matches nothing.
  if (options.Quiet && !options.IdentifyOnly && code != kTypeNotFound) return;
  std::string line = "\r\nThe archive type of ";
  line += dos::PrintableName(name.View());
  line += " is:  ";
  line += TypeName(code).View();
  line += FlagText(job.IsMultiVolume, job.IsAvLocked);
  line += " (";
  line += std::to_string(code);
  line += ")";
  // The line and its CR LF leave in one write: the same bytes, half the
  // system calls when thousands of files are reported.
  line += "\r\n";
  dos::ConsoleWrite(line);
}
