// The dispatcher: turns the identified archive's type code into one run of
// its handler, or a report, and checks the unpacker's result afterwards.
#include "qx/dispatch/dispatch.h"

#include <string>

#include "common/strings.h"
#include "qx/dispatch/handlers/frame.h"
#include "qx/dispatch/handlers/messages.h"
#include "qx/dispatch/handlers/table.h"
#include "qx/dispatch/virus_scan.h"
#include "qx/identify/report.h"
#include "qx/job.h"
#include "qx/launch/brought_programs.h"
#include "qx/launch/launcher.h"

namespace {

// Packed executables and formats that are reported but not unpacked
// (Microsoft CAB, MS Compress and BZip2, once among them, have handler rows
// of their own).
bool IsReportOnly(std::uint8_t code) {
  static constexpr std::uint8_t kCodes[] = {27, 28, 29, 30, 49, 66, 74, 75, 96, 105, 112, 113, 114};
  for (std::uint8_t c : kCodes)
    if (c == code) return true;
  return false;
}

// JRC, the XPack types and InstallShield Z: their unpackers' exit codes say
// nothing about success.
bool IsExempt(std::uint8_t code) { return code == 42 || code == 87 || code == 88 || code == 93 || code == 109; }

// The exit code a failed run leaves: the unpacker's own code (the low byte);
// when that is 0, as for an unpacker stopped by Ctrl-Break (0x0100) or a
// critical-error abort (0x0200), the termination type in the high byte, so
// that a failure never ends QX with 0.
std::uint8_t ExitCodeFor(std::int16_t result) {
  const std::uint8_t low = static_cast<std::uint8_t>(result & 0xFF);
  return low != 0 ? low : static_cast<std::uint8_t>((static_cast<std::uint16_t>(result) >> 8) & 0xFF);
}

constexpr std::uint8_t kRefusedExitCode = 1;

// An unpacker stopped by Ctrl-Break (termination type 1) was stopped by the
// user, which says nothing about the archive: it stays where it is.
bool StoppedByBreak(std::int16_t result) { return ((static_cast<std::uint16_t>(result) >> 8) & 0xFF) == 1; }

}  // namespace

void Dispatch() {
  if (options.IdentifyOnly) {
    ReportType(ReportedArchiveName(), job.TypeCode);
    return;
  }
  LastRunResult = 0;
  RunRefused = false;
  std::uint8_t code = job.TypeCode;
  if (HasHandler(code)) {
    // The unpacker writes into the current directory or the target.
    AddRunTarget(ShortString());
    if (!job.UnpackDir.Empty()) AddRunTarget(job.UnpackDir);
    RunHandler(code);
  } else if (IsReportOnly(code)) ReportType(ReportedArchiveName(), code);
  else ReportType(ReportedArchiveName(), 0);

  if (RunRefused) {
    // Nothing ran: not a bad archive, but the run did not do its job.
    job.ExitCode = kRefusedExitCode;
  } else if (LastRunResult != 0 && !IsExempt(code)) {
    job.ExitCode = ExitCodeFor(LastRunResult);
    WriteMessage(MsgRunFailed(LastRunResult));
    if (!StoppedByBreak(LastRunResult)) MoveToBadArchiveDir();
  } else if (options.ScanViruses) {
    if (job.ScannerPath.Empty()) WriteMessage(kMsgNoScanner);
    else RunVirusScan();
  }
}
