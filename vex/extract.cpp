#include "vex/extract.h"

#include <cstring>

#include "dos/files/files.h"
#include "dos/session/partial_files.h"
#include "vex/comment_display.h"
#include "vex/console.h"
#include "vex/entry_name.h"
#include "vex/file_decoder.h"
#include "vex/fslayer.h"
#include "vex/messages.h"
#include "vex/output_file.h"
#include "vex/reader.h"
#include "vex/state.h"

namespace vex {

namespace {

constexpr std::uint16_t kDirectoryBit = 0x10;

bool SameTextIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
    if (!x) return true;
  }
}

// True when the data's CRC is the stored one.
bool CheckCrc() {
  if (ErrorCode != 0) return false;
  if (FileCrc() != HeaderLong(kOffFileCrc)) {
    DamageFound = true;
    Write(kMsgCrcError);
    Wait(500);
    return false;
  }
  Write(kMsgCrcOk);
  return true;
}

// True when the file's data is whole and right.
bool WriteOut(std::uint16_t handle) {
  while (PollEscape() == 0) {
    std::uint32_t n = DecompressChunk(IoBuffer, kIoBufferSize);
    if (n == 0) break;
    std::uint32_t written = 0;
    if (dos::WriteFileLarge(handle, IoBuffer, n, written) != 0 || written < n) {
      Write(kMsgWriteError);
      ErrorCode = kExitWriteError;
    }
  }
  return CheckCrc();
}

void TestFile() {
  if (ErrorCode != 0) return;
  while (PollEscape() == 0) {
    // Only the CRC is wanted: the decoder need not copy the bytes out.
    if (DecompressChunk(nullptr, kIoBufferSize) == 0) break;
  }
  CheckCrc();
}

enum class NameUse { kUsable, kNoName, kTooLong };

// OutputPath = destination and entry name, in 8.3 form without long names.
// The path is formed in whole (kLongestOutputPath bytes) first: a name
// that leaves nothing, or a path that does not fit OutputPath, is not to be
// written (OutputPath then holds what fits, for the progress line only).
NameUse BuildOutputPath(char* whole, bool isDirectory) {
  CopyText(whole, DestinationDir, kLongestOutputPath);
  bool driveRoot = DestinationDir[0] && DestinationDir[1] == ':' && DestinationDir[2] == '\\' && DestinationDir[3] == 0;
  if (!driveRoot) AppendText(whole, "\\", kLongestOutputPath);
  char name[kHeaderBufferSize];  // room for any stored name
  EntryName(name, kHeaderBufferSize);
  AppendText(whole, name, kLongestOutputPath);
  NameUse use = NameUse::kNoName;
  if (name[0]) {
    if (!LongNames) ShortenPath(whole, kLongestOutputPath, isDirectory);
    use = std::strlen(whole) >= static_cast<std::size_t>(kPathSize) ? NameUse::kTooLong : NameUse::kUsable;
  }
  CopyText(OutputPath, whole, kPathSize);
  return use;
}

// Reports an entry that is not extracted for its name; the archive counts
// as damaged.
void ReportUnusableName(NameUse use, const char* whole) {
  DamageFound = true;
  if (use == NameUse::kTooLong) {
    Print(kMsgNameTooLong, whole);
    return;
  }
  int length = HeaderWord(kOffNameLength);
  if (length > kHeaderBufferSize - kOffName) length = kHeaderBufferSize - kOffName;
  Print(kMsgNoFileName, length, reinterpret_cast<const char*>(HeaderBuffer + kOffName));
}

// The first name from the destination down to OutputPath that is a host
// symbolic link, copied to found; false when there is none. The
// destination itself is the user's choice and may be one. (Its components
// are counted, not its bytes: without long names OutputPath holds it in 8.3
// form.)
bool LinkOnTheWay(char* found) {
  int separators = 0;
  for (const char* p = DestinationDir; *p; ++p) separators += *p == '\\';
  std::size_t length = std::strlen(DestinationDir);
  bool root = length > 0 && DestinationDir[length - 1] == '\\';
  int skip = root ? separators : separators + 1;  // up to the separator after the destination
  std::size_t start = 0;
  for (std::size_t i = 0; OutputPath[i] && skip > 0; ++i)
    if (OutputPath[i] == '\\' && --skip == 0) start = i;
  if (skip > 0) return false;
  for (std::size_t i = start + 1; i <= std::strlen(OutputPath); ++i) {
    if (OutputPath[i] != '\\' && OutputPath[i] != 0) continue;
    std::memcpy(found, OutputPath, i);
    found[i] = 0;
    if (IsLink(found)) return true;
  }
  return false;
}

}  // namespace

void MakeParents(const char* path) {
  char dir[kPathSize];
  CopyText(dir, path, kPathSize);
  char* last = std::strrchr(dir, '\\');
  if (!last) return;
  if (last > dir && last[-1] == ':') last[1] = 0;
  else *last = 0;
  if (Exists(dir)) return;
  int length = static_cast<int>(std::strlen(dir));
  char prefix[kPathSize];
  int pos = length < 3 ? length : 3;
  while (pos < length) {
    while (pos < length && dir[pos] != '\\') ++pos;
    std::memcpy(prefix, dir, pos);
    prefix[pos] = 0;
    if (!Exists(prefix) && MakeDirectory(prefix) != 0) {
      ErrorCode = kExitWriteError;
      Write(kMsgErrorCreatingDir);
    }
    ++pos;
  }
}

bool ClearTheWay(const char* path, bool& replacing) {
  replacing = false;
  if (SameTextIgnoringCase(path, ArchivePath) || SameFile(path, ArchivePath)) {
    Print(kMsgTriedOverwriteArchive, ArchivePath);
    ErrorCode = kExitFatal;
    return false;
  }
  // A directory in the way goes now (only an empty one can); a file stays
  // until the new data has replaced it, when it can be deleted at all.
  std::uint8_t current = 0;
  bool ok = GetAttributes(path, current) == 0;
  if (ok && (current & kDirectoryBit)) {
    ok = RemoveDirectory(path) == 0;
  } else if (ok) {
    ok = !(current & dos::kAttrReadOnly);
    replacing = ok;
  }
  if (!ok) {
    Write(kMsgCouldNotDelete);
    OutputFailed = true;
  }
  return ok;
}

bool CreateOutput(std::uint16_t attributes, OutputFile& out) {
  // (A directory entry is ignored by E; it writes nothing anywhere.)
  bool ignoredDirectory = (attributes & kDirectoryBit) && StripPaths;
  char link[kPathSize];
  if (!ignoredDirectory && LinkOnTheWay(link)) {
    Print(kMsgThroughLink, link);
    return false;
  }
  bool exists = Exists(OutputPath);
  MakeParents(OutputPath);
  if (ErrorCode != 0) return false;
  if (attributes & kDirectoryBit) {
    if (StripPaths) return false;
    std::uint8_t current = 0;
    bool ok =
        exists ? GetAttributes(OutputPath, current) == 0 && (current & kDirectoryBit) : MakeDirectory(OutputPath) == 0;
    if (!ok) {
      Print(kMsgCouldNotCreateDir, OutputPath);
      OutputFailed = true;
      return false;
    }
    SetAttributes(OutputPath, static_cast<std::uint8_t>(attributes & 0x27));
    return false;
  }
  if (exists) {
    int answer = 0;
    if (!AlwaysOverwrite) {
      Print(kMsgFileExists, OutputPath);
      answer = AskChoice(kMsgOverwrite);
      AlwaysOverwrite = answer == 1;
      if (answer == 3) ErrorCode = kExitCancel;
    }
    if (answer >= 2) return false;
  }
  bool replacing = false;
  if (exists && !ClearTheWay(OutputPath, replacing)) return false;
  if (OpenOutput(replacing, out) != 0) {
    Print(kMsgCouldNotCreateFile, OutputPath);
    OutputFailed = true;
    return false;
  }
  return true;
}

void ExtractOrTest(LoopCommand command) {
  StripPaths = command == LoopCommand::kExtractFlat;
  const bool test = command == LoopCommand::kTest;
  while (PollEscape() == 0 && ReadNextHeader(true)) {
    if (HeaderType() != kFileHeader) continue;
    if (!NotExtracting) ShowComment("File comment");
    std::uint16_t attributes = HeaderWord(kOffAttributes);
    char whole[kLongestOutputPath];
    NameUse use = BuildOutputPath(whole, (attributes & kDirectoryBit) != 0);
    StartFile();
    if (ErrorCode != 0) continue;
    if (!test) {
      bool skipped = use != NameUse::kUsable && !((attributes & kDirectoryBit) && StripPaths);
      if (skipped) ReportUnusableName(use, whole);
      OutputFile out;
      if (!skipped && CreateOutput(attributes, out)) {
        Print(kMsgExtracting, OutputPath);
        FlushOutput();
        const std::uint16_t h = out.handle;
        // A signal that ends the run (SIGTERM, SIGHUP, SIGQUIT) while the
        // file is incomplete removes it, as an error or ESC does below.
        dos::RemoveIfKilled(h);
        const bool right = WriteOut(h);
        dos::SetFileTime(h, HeaderWord(kOffTime), HeaderWord(kOffDate));
        dos::CloseFile(h);
        // A partial file (write error, ESC) is not kept, and an old file is
        // replaced only by right data. A new file with a CRC error keeps
        // what was decoded, unless it was deciphered with a wrong password:
        // then not one of its bytes is the file's.
        const bool keep = ErrorCode == 0 && (right || (!out.replacing && !CurrentIsEncryptedFile()));
        if (FinishOutput(out, keep)) SetAttributes(OutputPath, static_cast<std::uint8_t>(attributes & 0x27));
        dos::KeepIfKilled(h);
        continue;
      }
      if (!Archive.Solid) continue;
    }
    Print(test ? kMsgTesting : kMsgAnalyzing, OutputPath);
    FlushOutput();
    TestFile();
  }
}

}  // namespace vex
