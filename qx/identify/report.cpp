// The identification report: one line with the file's type name, its
// multi-volume / locked flags and its code.
#include "qx/identify/report.h"

#include <cstring>
#include <string_view>

#include "dos/files/console.h"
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
  // The line is formed in one buffer, the name made printable on the way
  // (every control character a "?"); the line and its CR LF leave in one
  // write: the same bytes, half the system calls when thousands of files
  // are reported.
  constexpr std::string_view kStart = "\r\nThe archive type of ", kIs = " is:  ";
  char line[kStart.size() + ShortString::kMax + kIs.size() + 22 + 34 + 2 + 3 + 3];
  char* p = line;
  auto put = [&p](std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  };
  put(kStart);
  for (char ch : name.View()) {
    const unsigned char c = static_cast<unsigned char>(ch);
    *p++ = c < 0x20 || c == 0x7F ? '?' : ch;
  }
  put(kIs);
  put(kTypeNames[code].substr(0, 22));
  put(FlagText(job.IsMultiVolume, job.IsAvLocked));
  put(" (");
  if (code >= 100) *p++ = static_cast<char>('0' + code / 100);
  if (code >= 10) *p++ = static_cast<char>('0' + code / 10 % 10);
  *p++ = static_cast<char>('0' + code % 10);
  put(")\r\n");
  dos::ConsoleWrite(std::string_view(line, static_cast<std::size_t>(p - line)));
}
