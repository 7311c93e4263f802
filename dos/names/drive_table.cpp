// The drive table: the start drive and directory, DOSDRIVES parsed, the host
// directory that covers a host path.
#include "dos/names/drive_table.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "dos/names/names.h"
#include "dos/names/resolve.h"
#include "dos/names/state.h"

namespace dos {
namespace {

DriveTable g_table;
bool g_loaded = false;

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Absolute, symlink-free form of a host directory (as given if it does not
// exist yet).
std::string CanonicalHostDir(const std::string& path) {
  std::string abs = path;
  if (abs.empty() || abs[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) abs = JoinHost(cwd, abs);
  }
  char buf[PATH_MAX];
  if (realpath(abs.c_str(), buf)) abs = buf;
  while (abs.size() > 1 && abs.back() == '/') abs.pop_back();
  return abs;
}

bool ParseEntry(const std::string& entry, DriveTable& table) {
  size_t eq = entry.find('=');
  if (eq == std::string::npos) return false;
  std::string letter = Trim(entry.substr(0, eq));
  if (letter.size() == 2 && letter[1] == ':') letter.resize(1);
  if (letter.size() != 1) return false;
  char l = letter[0];
  if (l >= 'a' && l <= 'z') l -= 32;
  if (l < 'A' || l > 'Z') return false;
  std::string rest = entry.substr(eq + 1);
  std::string path = rest;
  bool longNames = true;
  bool remote = false;
  size_t comma = rest.find(',');
  if (comma != std::string::npos) {
    path = rest.substr(0, comma);
    std::string opts = rest.substr(comma + 1);
    size_t pos = 0;
    while (pos <= opts.size()) {
      size_t next = opts.find(',', pos);
      std::string opt = Trim(opts.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
      for (char& c : opt) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      if (opt == "nolfn") longNames = false;
      else if (opt == "lfn") longNames = true;
      else if (opt == "remote") remote = true;
      else if (!opt.empty()) return false;
      if (next == std::string::npos) break;
      pos = next + 1;
    }
  }
  path = Trim(path);
  DriveMapping& m = table[l - 'A'];
  if (path.empty()) {
    m = DriveMapping();
    return true;
  }
  m.mapped = true;
  m.hostRoot = CanonicalHostDir(path);
  m.longNames = longNames;
  m.remote = remote;
  return true;
}

// The drive and DOS directory that stand for the host working directory:
// C: when it covers it, else the drive with the longest covering root.
void SetStartDirectory() {
  SharedState& st = LocalState();
  for (u8 d = 0; d < 26; ++d) st.SetCurrentDir(d, std::string());
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return;
  std::string cwd = buf;
  int best = g_table[2].mapped && HostRootCovers(g_table[2].hostRoot, cwd) ? 2 : ClosestCoveringDrive(cwd);
  if (best < 0) {
    if (!g_table[2].mapped) {
      for (int d = 0; d < 26; ++d)
        if (g_table[d].mapped) {
          st.SetCurrentDrive(static_cast<u8>(d));
          return;
        }
    }
    st.SetCurrentDrive(2);
    return;
  }
  st.SetCurrentDrive(static_cast<u8>(best));
  // Map each host component below the root to its DOS name.
  std::string host = g_table[best].hostRoot;
  std::vector<std::string> dosParts;
  for (const std::string& comp : SplitParts(cwd.substr(host == "/" ? 1 : host.size()), '/')) {
    HostEntry found;
    if (!HostEntryNamed(host, comp, found)) return;  // unreadable: stay at the root
    dosParts.push_back(found.dos);
    host = JoinHost(host, comp);
  }
  st.SetCurrentDir(static_cast<u8>(best), JoinDos(dosParts));
}

void Load() {
  g_table = DriveTable();
  g_table[2].mapped = true;
  g_table[2].hostRoot = "/";
  if (const char* spec = getenv("DOSDRIVES")) {
    std::string bad;
    if (!ParseDriveSpec(spec, g_table, bad)) fprintf(stderr, "DOSDRIVES: bad entry \"%s\" ignored\n", bad.c_str());
  }
  g_loaded = true;
  SetStartDirectory();
}

}  // namespace

bool HostRootCovers(const std::string& root, const std::string& path) {
  if (root == "/") return true;
  return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

int ClosestCoveringDrive(const std::string& hostPath) {
  int best = -1;
  for (u8 d = 0; d < 26; ++d) {
    const DriveMapping& m = Drive(d);
    if (!m.mapped || !HostRootCovers(m.hostRoot, hostPath)) continue;
    if (best < 0 || m.hostRoot.size() > Drive(static_cast<u8>(best)).hostRoot.size()) best = d;
  }
  return best;
}

bool ParseDriveSpec(const std::string& spec, DriveTable& table, std::string& badEntry) {
  bool ok = true;
  size_t pos = 0;
  while (pos <= spec.size()) {
    size_t next = spec.find(';', pos);
    std::string entry = Trim(spec.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
    if (!entry.empty() && !ParseEntry(entry, table) && ok) {
      ok = false;
      badEntry = entry;
    }
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  return ok;
}

const DriveMapping& Drive(u8 drive) {
  static const DriveMapping kNone;
  if (!g_loaded) Load();
  return drive < 26 ? g_table[drive] : kNone;
}

void ReloadDriveTable() {
  ForgetResolvedDirs();
  Load();
}

void AdoptSessionDirectoryNames() {
  u8 drive = State().CurrentDrive();
  if (drive >= 26 || !g_table[drive].mapped) return;
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return;
  std::string cwd = buf;
  std::string host = g_table[drive].hostRoot;
  if (!HostRootCovers(host, cwd)) return;
  // Host components of the working directory against the DOS parts the
  // session names it by; both must have the same depth.
  std::vector<std::string> comps = SplitParts(cwd.substr(host == "/" ? 1 : host.size()), '/');
  std::vector<std::string> parts = SplitParts(State().CurrentDir(drive), '\\');
  if (comps.size() != parts.size()) return;
  for (size_t i = 0; i < comps.size(); ++i) {
    AdoptDosName(host, comps[i], parts[i]);
    host = JoinHost(host, comps[i]);
  }
}

}  // namespace dos
