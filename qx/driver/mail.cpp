// Mail-archive mode: the archives of an inbound directory are unpacked into
// a temporary directory "MTMP$$$" (or an explicit directory) and the files
// are moved back into the inbound directory at the end.
#include "common/paths.h"
#include "common/strings.h"
#include "dos/find.h"
#include "dos/process.h"
#include "qx/driver/driver.h"
#include "qx/job.h"

namespace {

constexpr std::uint8_t kCannotCreateDir = 254;
constexpr dos::u8 kArchiveSearchMask = 0x2F;

ShortString explicitDir(67);
bool hasExplicitDir = false;
bool tempDirSetUp = false;

}  // namespace

bool HasExplicitMailDir() { return hasExplicitDir; }
const ShortString& MailExplicitDir() { return explicitDir; }

void SetUpMailMode() {
  job.InboundDir = StripTrailingBackslash(job.ArchiveSpec);

  const ShortString& tail = startup.CommandTail;
  const int params = ParamCount(tail);
  const ShortString second = UpperText(ParamStr(2, tail));
  hasExplicitDir = params >= 3 && UpperText(ParamStr(params, tail)) == "/M" &&
                   (FindText("\\", second) > 0 || second[2] == ':');
  explicitDir.Clear();
  if (hasExplicitDir) {
    explicitDir = second;
    if (explicitDir.Last() != '\\' && explicitDir.Last() != ':') AppendChar(explicitDir, '\\');
  }

  job.FileSpecs = "*.*";
  job.ArchiveSpec = JoinPath(job.InboundDir, "*.*");
  job.BadArchiveDir = JoinPath(job.InboundDir, "BADARC.$QX");
}

void PrepareMailTempDir() {
  options.DeleteArchive = true;
  options.NoPaths = true;
  job.FileSpecs = "*.*";
  job.BadArchiveDir = JoinPath(job.InboundDir, "BADARC.$QX");
  job.MailTempDir = JoinPath(hasExplicitDir ? explicitDir : job.InboundDir, "MTMP$$$");
  if (!DirExists(job.MailTempDir) && MakePath(job.MailTempDir) != 0) {
    WriteConsole((ShortString("Kann Verzeichnis ") + job.MailTempDir + " nicht erzeugen!\r\n\r\n").View());
    dos::Terminate(kCannotCreateDir);
  }
  tempDirSetUp = true;
  if (!hasExplicitDir) {
    job.UnpackDir = job.MailTempDir;
    AppendChar(job.UnpackDir, '\\');
  }
}

void FinishMailMode() {
  if (!tempDirSetUp) return;
  dos::FindData found;
  const ShortString pattern = JoinPath(job.MailTempDir, "*.*");
  for (dos::u16 err = dos::FindFirst(pattern.CStr().c_str(), kArchiveSearchMask, found); err == dos::kOk;
       err = dos::FindNext(found)) {
    const ShortString name(found.name);
    MoveFile(JoinPath(job.MailTempDir, name), JoinPath(job.InboundDir, name));
  }
  RemoveTree(job.MailTempDir);
}
