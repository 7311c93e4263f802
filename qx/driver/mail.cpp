// Mail-archive mode: the archives of an inbound directory are unpacked into
// a temporary directory "MTMP$$$" (or an explicit directory) and the files
// are moved back into the inbound directory at the end.
//
// Nothing may be lost on the way: a path that does not fit DOS's 67
// characters is refused instead of cut (the cut text would name the inbound
// directory itself), a "MTMP$$$" that is a link is refused, one run at a
// time works on an inbound directory, every file found under "MTMP$$$" at any
// depth is moved back, never over a file of the inbound directory (a taken
// name gives a free one), and "MTMP$$$" is kept with whatever could not be.
#include <string>
#include <vector>

#include "common/long_names.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/dir_lock.h"
#include "dos/files/find.h"
#include "dos/files/host_links.h"
#include "dos/files/terminate.h"
#include "dos/session/process.h"
#include "qx/driver/driver.h"
#include "qx/job.h"

namespace {

constexpr std::uint8_t kCannotCreateDir = 254;
constexpr int kDirCapacity = 67;
constexpr dos::u8 kFileSearchMask = 0x2F;
constexpr dos::u8 kDirSearchMask = dos::kAttrDirectory | dos::kAttrHidden | dos::kAttrSystem;
constexpr const char* kTempName = "MTMP$$$";

ShortString explicitDir(67);
bool hasExplicitDir = false;
bool tempDirSetUp = false;
bool inboundClaimed = false;
// The temporary directory as the command line names it, uncut, and whether
// it (or the inbound directory or the explicit directory) is too long.
ShortString fullTempDir(255);
bool pathTooLong = false;

[[noreturn]] void CannotCreate(const ShortString& dir) {
  WriteConsole((ShortString("Kann Verzeichnis ") + dir + " nicht erzeugen!\r\n\r\n").View());
  dos::Terminate(kCannotCreateDir);
}

// One run at a time over an inbound directory: a second one would take the
// bundles the first is unpacking for bad ones.
void ClaimInbound() {
  if (inboundClaimed) return;
  inboundClaimed = true;
  if (dos::ClaimDirectory(job.InboundDir.CStr().c_str()) == dos::kLockViolation) {
    WriteConsole((ShortString("Verzeichnis ") + job.InboundDir + " wird schon von QX bearbeitet!\r\n\r\n").View());
    dos::Terminate(kCannotCreateDir);
  }
}

bool IsDotEntry(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

std::vector<std::string> EntriesOf(const ShortString& dir, dos::u8 mask, bool wantDirs) {
  std::vector<std::string> names;
  dos::FindData found;
  const ShortString pattern = JoinPath(dir, "*.*");
  for (dos::u16 err = dos::FindFirst(pattern.CStr().c_str(), mask, found); err == dos::kOk;
       err = dos::FindNext(found)) {
    const bool isDir = (found.attr & dos::kAttrDirectory) != 0;
    if (isDir == wantDirs && !IsDotEntry(found.name)) names.push_back(found.name);
  }
  return names;
}

// How the move back went: every file under its own name, some under a free
// name beside a file of the inbound directory that has theirs, some left in
// "MTMP$$$".
struct MoveBack {
  bool renamed = false;
  bool left = false;
};

// Moves one file into the inbound directory under its own name; when that
// name is taken (a file not yet processed, or one moved back a moment ago
// from another folder), under a free one beside it: nothing there is ever
// replaced.
// The file keeps its long name where the drive keeps long names.
void MoveBackOne(const ShortString& src, MoveBack& result) {
  const ShortString name = LongNameOf(src);
  const ShortString taken = JoinPath(job.InboundDir, DosNameForNew(job.InboundDir, name));
  if (MoveFile(src, taken)) return;
  if (FileExists(taken) || DirExists(taken)) {
    const ShortString free = FreeNameIn(job.InboundDir, name);
    if (!free.Empty() && MoveFile(src, JoinPath(job.InboundDir, DosNameForNew(job.InboundDir, free)))) {
      WriteConsole(
          (ShownForm(name) + " already exists in " + job.InboundDir + ", stored as " + ShownForm(free) + "\r\n")
              .View());
      result.renamed = true;
      return;
    }
  }
  result.left = true;
  WriteConsole((ShortString("Kann Datei ") + src + " nicht nach " + job.InboundDir + " verschieben!\r\n").View());
}

// Moves every file under dir, at any depth, into the inbound directory. A
// link (which an archive may bring) is not followed and not moved: it goes
// with the temporary directory.
void MoveBackFrom(const ShortString& dir, MoveBack& result) {
  for (const std::string& name : EntriesOf(dir, kFileSearchMask, false)) {
    const ShortString src = JoinPath(dir, ShortString(name));
    if (!dos::IsHostLink(src.CStr().c_str())) MoveBackOne(src, result);
  }
  for (const std::string& name : EntriesOf(dir, kDirSearchMask, true)) {
    const ShortString sub = JoinPath(dir, ShortString(name));
    if (!dos::IsHostLink(sub.CStr().c_str())) MoveBackFrom(sub, result);
  }
}

}  // namespace

bool HasExplicitMailDir() { return hasExplicitDir; }
const ShortString& MailExplicitDir() { return explicitDir; }

void SetUpMailMode() {
  const ShortString& tail = startup.CommandTail;
  // The inbound directory from the whole first parameter: ArchiveSpec keeps
  // only 79 characters.
  const ShortString inbound = StripTrailingBackslash(UpperText(ParamStr(1, tail)));
  job.InboundDir = inbound;

  const int params = ParamCount(tail);
  const ShortString second = UpperText(ParamStr(2, tail));
  hasExplicitDir = params >= 3 && UpperText(ParamStr(params, tail)) == "/M" &&
                   (FindText("\\", second) > 0 || second[2] == ':' || IsHostFolderWord(second));
  explicitDir.Clear();
  ShortString explicitFull(255);
  if (hasExplicitDir) {
    explicitFull = second;
    if (explicitFull.Last() != '\\' && explicitFull.Last() != ':') AppendChar(explicitFull, '\\');
    explicitDir = explicitFull;
  }
  fullTempDir = JoinPath(hasExplicitDir ? explicitFull : inbound, kTempName);
  // Without an explicit directory the target is the temporary directory with
  // a "\" appended, which must fit too.
  pathTooLong = inbound.Length() > kDirCapacity || explicitFull.Length() > kDirCapacity ||
                fullTempDir.Length() + (hasExplicitDir ? 0 : 1) > kDirCapacity;

  // Cut to 67 characters the inbound directory would be another one (often
  // a parent), whose files would be taken for bundles: refused at once.
  if (inbound.Length() > kDirCapacity) CannotCreate(hasExplicitDir ? inbound : fullTempDir);

  job.FileSpecs = "*.*";
  job.ArchiveSpec = JoinPath(job.InboundDir, "*.*");
  job.BadArchiveDir = JoinPath(job.InboundDir, "BADARC.$QX");
}

void PrepareMailTempDir() {
  if (pathTooLong) CannotCreate(fullTempDir);
  ClaimInbound();
  options.DeleteArchive = true;
  options.NoPaths = true;
  job.FileSpecs = "*.*";
  job.BadArchiveDir = JoinPath(job.InboundDir, "BADARC.$QX");
  job.MailTempDir = fullTempDir;
  // A link would have the files of its target moved and its folders removed.
  if (dos::IsHostLink(job.MailTempDir.CStr().c_str())) CannotCreate(job.MailTempDir);
  if (!DirExists(job.MailTempDir) && MakePath(job.MailTempDir) != 0) CannotCreate(job.MailTempDir);
  tempDirSetUp = true;
  if (!hasExplicitDir) {
    job.UnpackDir = job.MailTempDir;
    AppendChar(job.UnpackDir, '\\');
  }
}

bool FinishMailMode() {
  if (!tempDirSetUp) return true;
  MoveBack result;
  MoveBackFrom(job.MailTempDir, result);
  if (!result.left) RemoveTree(job.MailTempDir);
  return !result.left && !result.renamed;
}
