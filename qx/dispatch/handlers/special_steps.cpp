// Special steps of the LZS, TTComp, SKY, XPack, CMP and szip blocks.
#include "qx/dispatch/handlers/special_steps.h"

#include "common/paths.h"
#include "common/strings.h"
#include "qx/dispatch/find_tool.h"
#include "qx/dispatch/handlers/frame.h"
#include "qx/identify/report.h"
#include "qx/job.h"
#include "qx/launch/launcher.h"

namespace {

bool HasWildcard(const ShortString& s) {
  return FindText(ShortString("*"), s) > 0 || FindText(ShortString("?"), s) > 0;
}

// LZS archives are unpacked by the LHA.EXE that lives beside LHARK.
bool LzsUseLha() {
  if (FindText(ShortString("LHARK"), job.ToolPath) > 0)
    job.ToolPath = JoinPath(DirOf(job.ToolPath), ShortString("LHA.EXE"));
  if (!FileExists(job.ToolPath)) {
    job.ToolPath.Clear();
    ToolNotFound();
  }
  return true;
}

// The TTComp unpacker writes one file, named from the file specifications
// taken as one path (a wildcard part becomes DECOMP or .TTU).
void TtcompOutputName() {
  ShortString out("DECOMP.TTU", 255);
  if (!job.FileSpecs.Empty()) {
    ShortString ext = ExtOf(job.FileSpecs);
    ShortString base = BaseOf(job.FileSpecs);
    if (HasWildcard(base)) out = HasWildcard(ext) ? ShortString("DECOMP.TTU") : ShortString("DECOMP") + ext;
    else out = HasWildcard(ext) ? base + ".TTU" : base + ext;
  }
  job.FileSpecs = out;
}

// The SKY unpacker asks a question that A answers; it may leave a
// temporary file beside the archive.
void SkyStuffKey() {
  if (options.PrintFiles) return;
  if (options.Quiet || job.ToolAction == "x" || job.ToolAction == "t") StuffKeys(ShortString("A"));
}

void SkyCleanUp() {
  ClearKeys();
  ShortString leftover(JoinPath(DirOf(job.ArchiveName), ShortString("SKYTMP2.&&&")), 79);
  if (FileExists(leftover)) DeleteFile(leftover);
}

// XPack Data unpacks into the target only when it already exists; the
// target is not passed on the line then.
bool xpackEntered = false;

void XpackEnter() {
  xpackEntered = false;
  if (job.TypeCode != 87 || options.PrintFiles || job.UnpackDir.Empty()) return;
  job.ArchiveName = AbsoluteName(job.ArchiveName);
  ReturnDir = CurrentDirWithDrive();
  xpackEntered = ChangeToDir(StripTrailingBackslash(job.UnpackDir));
  job.UnpackDir.Clear();
}

void XpackLeave() {
  if (xpackEntered) LeaveUnpackDir();
  xpackEntered = false;
}

// Listing and test of CMP files show only the identification report.
bool CmpReportOnly() {
  if (!options.ViewContents && !options.TestArchive) return true;
  ReportType(ReportedArchiveName(), 99);
  return false;
}

// The szip unpacker writes the archive's base name with .SUZ, formed before
// the target directory makes the archive name absolute.
bool SzipOutputName() {
  job.FileSpecs = JoinPath(DirOf(job.ArchiveName), BaseOf(job.ArchiveName) + ".SUZ");
  return true;
}

}  // namespace

const SpecialSteps kLzsSteps{nullptr, LzsUseLha, nullptr, nullptr, nullptr};
const SpecialSteps kTtcompSteps{nullptr, nullptr, TtcompOutputName, nullptr, nullptr};
const SpecialSteps kSkySteps{nullptr, nullptr, nullptr, SkyStuffKey, SkyCleanUp};
const SpecialSteps kXpackSteps{nullptr, nullptr, XpackEnter, nullptr, XpackLeave};
const SpecialSteps kCmpSteps{nullptr, CmpReportOnly, nullptr, nullptr, nullptr};
const SpecialSteps kSzipSteps{nullptr, SzipOutputName, nullptr, nullptr, nullptr};
