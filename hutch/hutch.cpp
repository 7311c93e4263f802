#include "hutch/hutch.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/current_dir.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/console.h"
#include "dos/names/drives.h"
#include "dos/session/process.h"
#include "dos/text/printable.h"
#include "hutch/master_env.h"

namespace {

const char kStagingName[] = "TOVEX$$$.$$$";

void Write(const ShortString& text) { dos::ConsoleWrite(dos::PrintableMessage(text.View())); }
void Write(const char* text) { dos::ConsoleWrite(text); }

// Command-line parameters as DOS programs see them: separated by blanks and tabs.
std::vector<ShortString> Parameters(const ShortString& tail) {
  std::vector<ShortString> params;
  ShortString word;
  for (int i = 1; i <= tail.Length() + 1; ++i) {
    std::uint8_t c = i <= tail.Length() ? tail[i] : ' ';
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!word.Empty()) params.push_back(word);
      word.Clear();
    } else {
      AppendChar(word, c);
    }
  }
  return params;
}

// ANAME of Hutch's own environment as a full upper-case path, uncut; an
// empty name expands to the current directory, as DOS does.
ShortString ExpandArchiveName() {
  std::string aname;
  dos::GetEnv("ANAME", aname);
  if (aname.empty()) return GetDir();
  std::string full;
  if (dos::TrueName(aname.c_str(), full) != 0) return UpperText(ShortString(aname));
  return UpperText(ShortString(full));
}

// A name fits DOS's fields when the whole name has at most 79 characters
// and its directory part at most 67: cut, it would name another file or
// directory (ANAME, ADIR).
bool FitsDosPath(const ShortString& path) {
  const int dirEnd = std::max(LastCharPos('\\', path), LastCharPos(':', path));
  return path.Length() <= 79 && dirEnd - 1 <= 67;
}

std::uint8_t CannotCreate(const ShortString& dir) {
  Write(ShortString("\r\nError: Cannot create directory ") + dir + " !\r\n");
  Write("\r\n");
  return 1;
}

std::uint8_t NotEnoughRoom() {
  Write("\r\nError: Not enough environment space.");
  Write("\r\n");
  Write("Please increase it in CONFIG.SYS with SHELL=... /E:n (see DOS manual).\r\n");
  Write("\r\n");
  return 2;
}

// Bytes the entry of a variable takes in the master environment (its zero
// included); 0 when it is not there.
int RoomOf(const char* name) {
  const int at = FindEnvVar(name);
  if (at < 0) return 0;
  int end = at;
  while (end < masterEnv.size && masterEnv.block[end] != 0) ++end;
  return end - at + 1;
}

using Variables = std::vector<std::pair<const char*, ShortString>>;

// Bytes the new entries take: "NAME=", the value and its zero byte each.
int RoomNeeded(const Variables& vars) {
  int need = 0;
  for (const auto& v : vars)
    if (!v.second.Empty()) need += static_cast<int>(std::strlen(v.first)) + 1 + v.second.Length() + 1;
  return need;
}

// Bytes the variables' current entries give back when they are replaced.
int RoomGivenBack(const Variables& vars) {
  int back = 0;
  for (const auto& v : vars) back += RoomOf(v.first);
  return back;
}

// The variables and the current directory would not outlive Hutch: say so
// and fail, so that the batch file does not go on in the wrong directory.
std::uint8_t SessionLost() {
  Write("\r\nError: Cannot pass the variables to the command interpreter.");
  Write("\r\n");
  Write("\r\n");
  return 2;
}

}  // namespace

std::uint8_t RunHutch(const ShortString& commandTail) {
  std::vector<ShortString> params = Parameters(commandTail);
  if (params.empty()) {
    Write("\r\nHutch is only called internally by TOVEX.BAT.\r\n");
    Write("\r\n");
    return 0;
  }
  ShortString baseDir = UpperText(params[0]);
  ShortString modeSwitch = params.size() > 1 ? UpperText(params[1]) : ShortString();
  // The values in full, refused before anything is changed when they do not
  // fit DOS's 67 and 79 characters: the staging directory cut would name
  // the base directory or another one (which /D would then remove), ADIR
  // cut would return the batch file to another directory, ANAME cut would
  // name a file elsewhere.
  ShortString callerDir;
  if (params.size() == 1) callerDir = GetDir();
  const ShortString fullTempDir = JoinPath(baseDir, kStagingName);
  ShortString tempDir(fullTempDir, 67);
  const ShortString archiveFull = ExpandArchiveName();
  if (fullTempDir.Length() > tempDir.Capacity() || callerDir.Length() > 67 || !FitsDosPath(archiveFull))
    return CannotCreate(fullTempDir);
  ShortString archiveExt(ExtOf(archiveFull), 4);
  ShortString archiveBase(JoinPath(DirOf(archiveFull), BaseOf(archiveFull)), 79);

  // The variables this call writes, in the order they end up in the block;
  // an empty value removes its variable (AEXT of a name without extension).
  Variables vars = {{"HUTCH", tempDir}};
  if (!callerDir.Empty()) vars.push_back({"ADIR", callerDir});
  if (!archiveFull.Empty()) {
    vars.push_back({"ANAME", archiveBase});
    vars.push_back({"AEXT", archiveExt});
  }

  LocateMasterEnv();
  if (!MasterEnvReachesParent()) return SessionLost();
  // The room check counts exactly the entries that are written, less what
  // their current entries give back. A /D call rewrites the same values
  // without ADIR, so it fits whenever the first call did.
  if (EnvFree() + RoomGivenBack(vars) < RoomNeeded(vars)) return NotEnoughRoom();

  // All or none: the old entries go first and the new ones follow in order,
  // so no variable fails half-way; should one fail after all, the block is
  // put back as it was.
  const std::vector<std::uint8_t> before(masterEnv.block, masterEnv.block + masterEnv.size);
  bool stored = true;
  for (const auto& v : vars) stored = SetMasterVar(v.first, ShortString()) && stored;
  for (const auto& v : vars)
    if (!v.second.Empty()) stored = stored && SetMasterVar(v.first, v.second);
  if (!stored) {
    std::copy(before.begin(), before.end(), masterEnv.block);
    return NotEnoughRoom();
  }
  if (!CommitMasterEnv()) return SessionLost();

  if (params.size() == 1) {
    if (MakePath(tempDir) != 0) {
      ChDir(callerDir);
      return CannotCreate(tempDir);
    }
    ChDir(tempDir);
    return 0;
  }

  if (modeSwitch == "/D" || modeSwitch == "-D") {
    // What the variables name, uncut (a value set by hand may be longer).
    callerDir = GetMasterVar("ADIR");
    const ShortString stagingDir = GetMasterVar("HUTCH");
    Write(ShortString("\r\nErasing temporary directory ") + stagingDir + ".\r\n");
    Write("\r\n");
    if (!stagingDir.Empty()) {
      ChDir(stagingDir);
      dos::ChangeDir("\\");
      RemoveTree(stagingDir);
      if (params.size() == 3) RemoveTree(baseDir);
    }
    ChDir(callerDir);
  }
  return 0;
}
