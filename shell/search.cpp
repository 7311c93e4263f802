#include "shell/search.h"

#include "common/path_list.h"
#include "dos/files/files.h"
#include "dos/names/drives.h"
#include "dos/names/resolve.h"
#include "shell/commands.h"
#include "shell/environment.h"

namespace {

const char* const kExtensions[] = {".COM", ".EXE", ".BAT", ".BTM"};

bool IsFile(const std::string& name) {
  dos::u8 attr;
  return dos::GetAttributes(name.c_str(), attr) == dos::kOk && (attr & (dos::kAttrDirectory | dos::kAttrVolume)) == 0;
}

// A host program without an extension shows as NAME.EXE. It is a Linux
// command (such as the tovex wrapper of TOVEX.BAT), not a DOS program, so a
// batch file of the same name beside it is found first.
bool IsHostCommandBesideBatch(const std::string& exe, const std::string& base) {
  dos::Resolved r;
  if (dos::ResolveDos(exe.c_str(), r) != dos::kOk || !r.exists) return false;
  if (r.host.substr(r.host.rfind('/') + 1).find('.') != std::string::npos) return false;
  return IsFile(base + ".BAT") || IsFile(base + ".BTM");
}

CommandKind KindOf(const std::string& ext) {
  return (ext == ".BAT" || ext == ".BTM") ? CommandKind::kBatch : CommandKind::kProgram;
}

// Tries base (which may carry a directory) with the extension given or with
// each of the four in turn.
CommandKind TryIn(const std::string& base, const std::string& givenExt, std::string& found) {
  if (!givenExt.empty()) {
    if (!IsFile(base)) return CommandKind::kNotFound;
    found = base;
    return KindOf(givenExt);
  }
  for (const char* ext : kExtensions) {
    std::string candidate = base + ext;
    if (IsFile(candidate)) {
      if (std::string(ext) == ".EXE" && IsHostCommandBesideBatch(candidate, base)) continue;
      found = candidate;
      return KindOf(ext);
    }
  }
  return CommandKind::kNotFound;
}

}  // namespace

static CommandKind Search(const std::string& name, std::string& fullPath);

CommandKind FindCommand(const std::string& name, std::string& fullPath) {
  std::string found;
  CommandKind kind = Search(name, found);
  if (kind == CommandKind::kNotFound) return kind;
  // A full name, so that a batch file is found again after a CD.
  if (dos::TrueName(found.c_str(), fullPath) != dos::kOk) fullPath = found;
  return kind;
}

static CommandKind Search(const std::string& name, std::string& fullPath) {
  if (name.empty() || name.find_first_of("*?") != std::string::npos) return CommandKind::kNotFound;
  std::size_t nameStart = name.find_last_of("\\:") + 1;  // npos + 1 == 0
  std::string file = name.substr(nameStart);
  std::string ext;
  std::size_t dot = file.rfind('.');
  if (dot != std::string::npos) {
    ext = UpperCase(file.substr(dot));
    bool known = false;
    for (const char* e : kExtensions) known = known || ext == e;
    if (!known) return CommandKind::kNotFound;
  }
  CommandKind kind = TryIn(name, ext, fullPath);
  if (kind != CommandKind::kNotFound || nameStart != 0) return kind;

  std::string path;
  if (!GetVar("PATH", path)) return CommandKind::kNotFound;
  for (const std::string& dir : PathDirectories(path)) {
    kind = TryIn(dir + name, ext, fullPath);
    if (kind != CommandKind::kNotFound) return kind;
  }
  return CommandKind::kNotFound;
}
