// MOVE [/Y|/-Y] source[,source...] dest: moves files into a directory or to
// a new name, and renames a directory; each line says "FROM => TO [ok]".
// Across drives a file is copied and the source removed only after the
// copy is complete. An existing file is replaced after the same question
// as COPY's.
#include <string>
#include <vector>

#include "dos/files/files.h"
#include "dos/files/long_files.h"
#include "dos/names/drives.h"
#include "shell/commands.h"
#include "shell/file_args.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

namespace {

std::string Full(const std::string& name) {
  std::string full;
  return dos::TrueName(name.c_str(), full) == dos::kOk ? full : name;
}

// Renames within a drive, or copies and removes across drives; the result
// text of the line.
const char* MoveOne(const std::string& from, const std::string& to, bool replace) {
  dos::u8 attr = 0;
  const bool exists = dos::GetAttributes(to.c_str(), attr) == dos::kOk;
  if (exists && !replace) return "[not moved]";
  if (exists && (attr & dos::kAttrDirectory)) return "[Unable to create destination]";
  const bool longNames = OnLongNameDrive(DirectoryPart(to));
  // The old file goes only once the new one can take its place.
  std::string aside;
  if (exists) {
    aside = JoinName(DirectoryPart(to), "MOVE$$$.$$$");
    if (dos::RenameFile(to.c_str(), aside.c_str()) != dos::kOk) return "[Permission denied]";
  }
  dos::u16 err = longNames ? dos::LongRenameFile(from.c_str(), to.c_str()) : dos::RenameFile(from.c_str(), to.c_str());
  if (err == dos::kNotSameDevice) {
    bool writeFailed = false;
    err = CopyOneFile(from, to, writeFailed);
    if (err == dos::kOk) dos::DeleteFile(from.c_str());
  }
  if (err != dos::kOk) {
    if (!aside.empty()) dos::RenameFile(aside.c_str(), to.c_str());
    return "[Unable to create destination]";
  }
  if (!aside.empty()) dos::DeleteFile(aside.c_str());
  return "[ok]";
}

}  // namespace

void CmdMove(const std::string& args) {
  const CommandWords words = SplitCommandWords(args);
  const std::string bad = UnknownSwitch(words, {"Y", "-Y"});
  if (!bad.empty()) {
    Err("Invalid switch - /" + bad + msg::kNewLine);
    return;
  }
  if (!HasNames(words, 2)) return;
  OverwriteQuestion question = OverwriteQuestionFor(words);
  const std::string dest = words.names.back();
  const std::vector<std::string> sources(words.names.begin(), words.names.end() - 1);
  const bool destIsDir = IsDirectory(dest);

  // A directory given whole is renamed (on its drive).
  if (sources.size() == 1 && !HasWildcards(sources[0]) && IsDirectory(sources[0])) {
    const std::string from = Full(sources[0]);
    const std::string to = destIsDir ? JoinName(Full(dest), KeptName(DirectoryPart(from), NamePart(from))) : dest;
    const bool longNames = OnLongNameDrive(DirectoryPart(to));
    const dos::u16 err =
        longNames ? dos::LongRenameFile(from.c_str(), to.c_str()) : dos::RenameFile(from.c_str(), to.c_str());
    Out(from + " => " + Full(to) + (err == dos::kOk ? " [ok]" : " [Unable to create destination]") + msg::kNewLine);
    return;
  }

  struct Planned {
    std::string from, name;
  };
  std::vector<Planned> files;
  for (const std::string& s : sources) {
    const std::string dir = DirectoryPart(s);
    for (const FoundEntry& e : FindEntries(s, 0))
      files.push_back({JoinName(dir, e.name), HasWildcards(s) ? KeptName(dir, e.name) : NamePart(s)});
  }
  if (files.empty()) {
    Err(msg::kFileNotFound);
    return;
  }
  if (files.size() > 1 && !destIsDir) {
    Err("Cannot move multiple files to a single file\r\n");
    return;
  }
  for (const Planned& p : files) {
    const std::string to = destIsDir ? JoinName(dest, p.name) : dest;
    if (IsSameFile(p.from, to)) continue;
    dos::u8 attr = 0;
    const bool replace = dos::GetAttributes(to.c_str(), attr) != dos::kOk || question.Allows(Full(to));
    const std::string fromText = Full(p.from);
    const char* result = MoveOne(p.from, to, replace);
    Out(fromText + " => " + Full(to) + " " + result + msg::kNewLine);
  }
}
