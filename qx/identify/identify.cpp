// IdentifyArchive and the name-based forms of the identification steps. The
// file is opened once; its first 4 KB are read at once and the rest only
// where a row or probe asks for it (view.h), with the same results as
// reading it anew.
//
// Choices where the rules leave room:
// - An executable of more than 512 pages is measured by its full page count,
//   so the data appended to a large self-extractor is read from its real end.
// - Zero pages always give a negative image size (no executable), and so does
//   an MZ header too short to hold the two size words.
// - A header byte that a rule names but the header does not reach matches no
//   value; flags read from such bytes are clear.
// - A device reached under a file name (CON, AUX ...) is not read: it counts
//   as a file that cannot be opened (code 0), so identification never waits
//   for input.
// - Beyond the rows: a file they leave unknown is looked through for an
//   LHA, ARJ, RAR, ZOO or ZIP archive inside it (embedded.h), so
//   self-extractors no probe knows and archives with data in front get
//   their type; every answer the rows give stays as it is.
#include "qx/identify/identify.h"

#include "common/paths.h"
#include "qx/identify/core.h"
#include "qx/job.h"

namespace {

template <typename Result, typename Step>
Result OnFile(const ShortString& name, Result failed, Step step) {
  return OnOpenedFile(ShortString(name, 79), failed, step);
}

}  // namespace

namespace {
bool lastUnreadable = false;
}  // namespace

bool LastArchiveUnreadable() { return lastUnreadable; }

std::uint8_t IdentifyArchive(const ShortString& archiveName) {
  ShortString name(archiveName, 79);
  static OpenedFile file;  // keeps its buffers from file to file
  // A name that opens is an existing file (directories and devices do not
  // open here), so the existence test is only needed when the open fails:
  // 255 for no such file, 0 for one that cannot be read.
  lastUnreadable = false;
  if (!file.Open(name)) {
    lastUnreadable = FileExists(name);
    return lastUnreadable ? 0 : 255;
  }
  Identification result = IdentifyFromView(file.View(), name);
  file.Close();
  if (result.carriesFlags) {
    job.IsMultiVolume = result.isMultiVolume;
    job.IsAvLocked = result.isAvLocked;
  }
  return result.code;
}

std::int32_t ExeImageSize(const ShortString& name) {
  return OnFile(name, std::int32_t{-1}, [](const FileView& f) { return ExeImageSize(f); });
}

bool IsDosExe(const ShortString& name) {
  return OnFile(name, false, [](const FileView& f) { return IsDosExe(f); });
}

bool ReadHeader(const ShortString& name, ShortString& header) {
  header.Clear();
  return OnFile(name, false, [&header](const FileView& f) { return ReadHeader(f, header); });
}

bool TailCheck(const ShortString& name, TailKind kind) {
  return OnFile(name, false, [kind](const FileView& f) { return TailCheck(f, kind); });
}

std::uint8_t ProbeArcFamily(const ShortString& name) {
  return OnFile(name, std::uint8_t{0}, [](const FileView& f) { return ProbeArcFamily(f); });
}
