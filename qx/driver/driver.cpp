// QX's main program: usage, switches, mail set-up, configuration, and the
// loop over every file that matches the archive name.
#include "qx/driver/driver.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "common/current_dir.h"
#include "common/long_names.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/console.h"
#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/files/terminate.h"
#include "dos/session/process.h"
#include "qx/dispatch/dispatch.h"
#include "qx/dispatch/handlers/messages.h"
#include "qx/dispatch/tool_names.h"
#include "qx/dispatch/volume_sets.h"
#include "qx/identify/identify.h"
#include "qx/identify/report.h"
#include "qx/identify/type_names.h"
#include "qx/job.h"
#include "qx/launch/brought_programs.h"

namespace {

constexpr std::uint8_t kFileNotFound = 255;
constexpr std::uint8_t kCannotCreateDir = 254;
constexpr int kDirCapacity = 67;
constexpr dos::u8 kArchiveSearchMask = 0x2F;  // files of every kind, no directories

// The start directory in full (InitialDir keeps DOS's 67 characters).
ShortString fullInitialDir;

void RestoreInitialDir() { ChDir(fullInitialDir); }

// The virus scanner for /S: a script of the user's first, then a scanner;
// never one that an archive of this run brought.
ShortString FindScanner() {
  static const char* const kScanners[] = {"SCANVIR.BAT", "F-PROT.EXE", "SCAN.EXE"};
  if (startup.ShellIs4Dos) {
    const ShortString found = LocateFile("SCANVIR.BTM", BroughtByRun);
    if (!found.Empty()) return found;
  }
  for (const char* name : kScanners) {
    const ShortString found = LocateFile(name, BroughtByRun);
    if (!found.Empty()) return found;
  }
  return ShortString(79);
}

// The per-archive values that come from the command line.
void SetArchiveValues() {
  job.ToolAction.Clear();
  job.ToolOptions.Clear();
  job.ToolPassword.Clear();
  const ShortString& upper = startup.UpperTail;
  SetSwitches(upper);
  if (options.MoveBadArchive) {
    job.BadArchiveDir = BadArchiveDirFrom(upper);
    // Made when the first archive fails, it keeps the spelling typed.
    PlanPathAsTyped(BadArchiveDirAsTyped(startup.CommandTail, upper));
  }
  if (options.ScanViruses) job.ScannerPath = FindScanner();
  if (options.PasswordGiven) job.Password = PasswordFrom(startup.CommandTail, upper);

  const TargetAndSpecs words = SplitTargetAndSpecs(upper);
  job.ArgText = words.ArgText;
  // The target in full first: one that does not fit DOS's 67 characters is
  // refused, because the cut text names another directory (often the parent).
  ShortString target(255);
  if (options.MailMode && HasExplicitMailDir()) {
    target = MailExplicitDir();
  } else {
    target = words.Target;
  }
  job.FileSpecs = FileSpecsAsTyped(startup.CommandTail, words);

  if (options.TargetFromName) target = ArchiveFolder(target, job.ArchiveName);
  if (target.Length() > job.UnpackDir.Capacity()) {
    WriteConsole(MsgCannotCreateDir(StripTrailingBackslash(target)));
    dos::Terminate(kCannotCreateDir);
  }
  job.UnpackDir = target;
  if (options.MailMode) PrepareMailTempDir();
}

// The text after the last "\\" or ":".
ShortString LastComponentOf(const ShortString& path) {
  const int end = std::max(LastCharPos('\\', path), LastCharPos(':', path));
  return ShortString(CopyText(path, end + 1, ShortString::kMax), 255);
}

// The archive as the reports name it: its long name where it has one,
// behind the directory as the user wrote it (a Linux path as typed); the
// DOS name where the user typed that name, or where the name is no long one.
ShortString ReportNameFor(const ShortString& archiveName, const std::string& longName) {
  const ShortString shown(longName, 255);
  if (shown.Empty() || !IsLongName(shown)) return archiveName;
  const ShortString spec = ParamStr(1, startup.CommandTail);
  const int dirEnd = std::max(LastCharPos('\\', archiveName), LastCharPos(':', archiveName));
  ShortString dir(CopyText(archiveName, 1, dirEnd), 255);
  if (!options.MailMode) {
    const dos::HostArgument* typed = dos::HostArgumentOf(spec.Str());
    if (typed && typed->typed != typed->word) {
      const std::size_t slash = typed->typed.rfind('/');
      dir = ShortString(slash == std::string::npos ? std::string() : typed->typed.substr(0, slash + 1), 255);
    } else if (FindText("*", spec) == 0 && FindText("?", spec) == 0 &&
               UpperText(LastComponentOf(spec)) == NameOf(archiveName)) {
      return archiveName;  // the user typed this DOS name
    }
  }
  return ShortString(dir + shown, 255);
}

// A file that cannot be read is reported as unknown (0); standard error
// says why, so that a user does not take it for an unknown format.
void SayWhyUnreadable(const ShortString& archiveName) {
  const std::string reason = dos::ReasonNotReadable(archiveName.CStr().c_str());
  if (reason.empty()) return;
  const std::string line = "Cannot read " + ReportedArchiveName().Str() + ": " + reason + "\r\n";
  dos::u16 written = 0;
  dos::WriteFile(2, line.data(), static_cast<dos::u16>(line.size()), written);
}

// The continuation volumes of the first volumes this run took, with their
// first volume (upper-case names as the loop forms them).
std::map<std::string, ShortString>& VolumesOfRun() {
  static std::map<std::string, ShortString> volumes;
  return volumes;
}

// Whether the archive name matches the DOS name of a file beside the
// archives found (the names that match it, read once).
bool MatchedByRun(const ShortString& name) {
  static std::set<std::string>* names = nullptr;
  if (!names) {
    names = new std::set<std::string>;
    dos::FindData found;
    for (dos::u16 err = dos::FindFirst(job.ArchiveSpec.CStr().c_str(), kArchiveSearchMask, found, true);
         err == dos::kOk; err = dos::FindNext(found))
      names->insert(found.name);
  }
  return names->count(UpperText(NameOf(name)).Str()) != 0;
}

// A continuation volume is no archive of its own: in a run that holds its
// first volume it is passed over with one line; named on its own, the line
// says which volume to name, and the run ends with 1 (nothing was done). A
// first volume's continuation volumes are remembered for the run. typeCode
// is the identified type, kTypeUnknown before identification, which settles
// the sets known by their names and those of files named NAME.CAB (by their
// headers); a cabinet under another name is settled once identified.
bool PassOverVolume(std::uint8_t typeCode) {
  auto& volumes = VolumesOfRun();
  auto known = volumes.find(UpperText(job.ArchiveName).Str());
  const ShortString first = known != volumes.end() ? known->second : FirstVolumeOf(job.ArchiveName, typeCode);
  if (first.Empty()) {
    for (const ShortString& v : ContinuationVolumesOf(job.ArchiveName, typeCode))
      volumes[UpperText(v).Str()] = job.ArchiveName;
    return false;
  }
  const bool wildcards = FindText("*", job.ArchiveSpec) > 0 || FindText("?", job.ArchiveSpec) > 0;
  const ShortString name = ReportedArchiveName(), firstName = ShownNameOf(first);
  if (known != volumes.end() || (wildcards && MatchedByRun(first))) {
    WriteConsole((name + ": a volume of the set of " + firstName + ", passed over\r\n").View());
  } else {
    WriteConsole((name + " is a continuation volume: name the first volume, " + firstName + "\r\n").View());
    job.ExitCode = 1;
  }
  return true;
}

void ProcessArchive(const dos::FindData& found) {
  const char* foundName = found.name;
  job.IsMultiVolume = false;
  job.IsAvLocked = false;
  job.ArchiveName = ArchiveNameFor(job.ArchiveSpec, foundName);
  job.ReportName = ReportNameFor(job.ArchiveName, found.longName);
  // (Mail archives are single files: their extension names a weekday.)
  const bool volumeSets = !options.IdentifyOnly && !options.MailMode;
  if (volumeSets && PassOverVolume(kTypeUnknown)) return;
  if (!options.IdentifyOnly) SetArchiveValues();
  if (options.MailMode) job.ProcessThis = PassesMailFilter(job.ArchiveName);
  if (!job.ProcessThis) return;
  // The archive's own name in full: cut to DOS's 67 + 12 characters it
  // would name another file, which /D would delete.
  const int dirEnd = std::max(LastCharPos('\\', job.ArchiveSpec), LastCharPos(':', job.ArchiveSpec));
  const ShortString fullName = CopyText(job.ArchiveSpec, 1, dirEnd) + foundName;
  if (dirEnd - 1 > kDirCapacity || fullName.Length() > job.ArchiveName.Capacity()) {
    WriteConsole(MsgPathTooLong(fullName));
    dos::Terminate(kCannotCreateDir);
  }
  job.TypeCode = IdentifyArchive(job.ArchiveName);
  if (job.TypeCode == 0 && LastArchiveUnreadable()) SayWhyUnreadable(job.ArchiveName);
  // A cabinet under another name: its set is known now.
  if (volumeSets && job.TypeCode == kTypeCab && !NamedAsCabinet(job.ArchiveName) && PassOverVolume(kTypeCab)) return;
  Dispatch();
}

}  // namespace

void RunQx() {
  BeginRun();
  CaptureStartup();
  const ShortString& tail = startup.CommandTail;
  if (WantsUsage(tail)) {
    WriteUsage();
    dos::Terminate(0);
  }

  fullInitialDir = GetDir();
  startup.InitialDir = fullInitialDir;
  dos::AddExitAction(RestoreInitialDir);
  job.ProcessThis = true;
  job.ExitCode = 0;
  startup.UpperTail = UpperText(tail);
  job.ArgText = startup.UpperTail;
  job.ArchiveSpec = UpperText(ParamStr(1, tail));
  // A name longer than DOS's 79 characters names no DOS file (cut, it would
  // name another one).
  if (!HasSwitch(startup.UpperTail, 'M') && ParamStr(1, tail).Length() > job.ArchiveSpec.Capacity()) {
    ReportType(UpperText(ParamStr(1, tail)), kFileNotFound);
    dos::Terminate(kFileNotFound);
  }

  options.MailMode = HasSwitch(startup.UpperTail, 'M');
  if (options.MailMode) SetUpMailMode();

  dos::FindData found;
  // The loop takes only the names of the files found (a file removed
  // meanwhile is then reported as not found, as when it goes right after
  // the search shows it).
  dos::u16 err = dos::FindFirst(job.ArchiveSpec.CStr().c_str(), kArchiveSearchMask, found, true);
  // A directory or drive that does not exist holds no matching file either;
  // only mail mode over a missing inbound directory ends quietly.
  const bool nameMissing = err == dos::kPathNotFound || err == dos::kInvalidDrive || err == dos::kFileNotFound;
  if (err == dos::kNoMoreFiles || (nameMissing && !options.MailMode)) {
    job.ArchiveName = job.ArchiveSpec;
    ReportType(job.ArchiveName, kFileNotFound);
    dos::Terminate(kFileNotFound);
  }

  options.IdentifyOnly = HasSwitch(startup.UpperTail, 'I');
  if (!options.IdentifyOnly) LoadConfig();
  // Under /I nothing else runs: the reports may leave in blocks.
  if (options.IdentifyOnly) dos::HoldConsoleOutput(true);

  while (err == dos::kOk) {
    ProcessArchive(found);
    err = dos::FindNext(found);
  }

  if (options.IdentifyOnly) dos::Terminate(job.TypeCode);
  if (options.MailMode && !FinishMailMode()) dos::Terminate(kCannotCreateDir);
  dos::Terminate(job.ExitCode);
}
