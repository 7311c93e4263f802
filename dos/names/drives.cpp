// DOS names resolved to host paths through the drives, current drive and
// directories, full names, free space.
#include "dos/names/drives.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdlib>
#include <unordered_map>

#include "dos/machine_hooks.h"
#include "dos/names/drive_table.h"
#include "dos/names/longnames.h"
#include "dos/names/names.h"
#include "dos/names/planned_names.h"
#include "dos/names/resolve.h"
#include "dos/names/state.h"
#include "dos/text/cp437.h"

namespace dos {
namespace {

void EnsureLoaded() { Drive(0); }

// Looks a directory component up in its parent's listing.
bool StepInto(const std::string& host, const std::string& part, bool cutLongNames, std::string& next,
              std::string& dosName) {
  HostEntry pinned;
  if (PinnedEntryOfDosName(host, part, pinned)) {
    if (!pinned.isDir) return false;
    next = JoinHost(host, pinned.host);
    dosName = pinned.dos;
    return true;
  }
  auto listing = ListHostDir(host);
  if (!listing) return false;
  const HostEntry* e = FindEntry(*listing, part, cutLongNames);
  if (!e || !e->isDir) return false;
  next = JoinHost(host, e->host);
  dosName = e->dos;
  return true;
}

}  // namespace

std::vector<std::string> SplitParts(const std::string& path, char sep) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos < path.size()) {
    size_t next = path.find(sep, pos);
    if (next == std::string::npos) next = path.size();
    if (next > pos) parts.push_back(path.substr(pos, next - pos));
    pos = next + 1;
  }
  return parts;
}

std::string JoinDos(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += out.empty() ? p : "\\" + p;
  return out;
}

bool HasWildcards(const std::string& component) { return component.find_first_of("*?") != std::string::npos; }

DeviceKind DeviceOfName(const std::string& component) {
  std::string base = Cp437UpperText(component.substr(0, component.find('.')));
  if (base == "NUL") return DeviceKind::kNul;
  if (base == "CON") return DeviceKind::kCon;
  if (base == "PRN") return DeviceKind::kPrn;
  if (base == "AUX") return DeviceKind::kAux;
  return DeviceKind::kNone;
}

u16 DosErrorOfErrno(int err, u16 notFound) {
  switch (err) {
    case 0: return kOk;
    case ENOENT: return notFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY: return kAccessDenied;
    case EEXIST: return kFileExists;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EXDEV: return kNotSameDevice;
    case EBADF: return kInvalidHandle;
    case EROFS: return kWriteProtect;
    case ENXIO:
    case ENOMEDIUM: return kNotReady;
    case EIO: return kGeneralFailure;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case ENOMEM: return kInsufficientMemory;
    default: return kAccessDenied;
  }
}

u16 SplitDosPath(const char* name, DosPath& out) {
  EnsureLoaded();
  out = DosPath();
  std::string s = name ? name : "";
  if (s.empty()) return kPathNotFound;
  for (char& c : s)
    if (c == '/') c = '\\';
  u8 drive = State().CurrentDrive();
  if (s.size() >= 2 && s[1] == ':') {
    u8 l = Cp437Upper(static_cast<u8>(s[0]));
    if (l < 'A' || l > 'Z') return kInvalidDrive;
    drive = static_cast<u8>(l - 'A');
    s = s.substr(2);
  }
  if (!Drive(drive).mapped) return kInvalidDrive;
  out.drive = drive;
  if (s.empty() || s[0] != '\\') out.parts = SplitParts(State().CurrentDir(drive), '\\');
  for (const std::string& p : SplitParts(s, '\\')) {
    if (p == ".") continue;
    if (p == "..") {
      if (!out.parts.empty()) out.parts.pop_back();
      continue;
    }
    out.parts.push_back(p);
  }
  return kOk;
}

namespace {

struct ResolvedDir {
  std::string host;
  std::vector<std::string> dosParts;
};

// Never destroyed: exit actions may still resolve names.
std::unordered_map<std::string, ResolvedDir>& ResolvedDirs() {
  static auto* dirs = new std::unordered_map<std::string, ResolvedDir>;
  return *dirs;
}

// The key of the first count components of a directory path: drive and
// the components in upper case.
std::string DirKey(u8 drive, const std::vector<std::string>& parts, size_t count) {
  std::string key(1, static_cast<char>('A' + drive));
  for (size_t i = 0; i < count; ++i) {
    key += '\\';
    key += Cp437UpperText(parts[i]);
  }
  return key;
}

u16 WalkDirParts(u8 drive, const std::vector<std::string>& parts, std::string& host,
                 std::vector<std::string>& dosParts) {
  host = Drive(drive).hostRoot;
  dosParts.clear();
  for (const std::string& part : parts) {
    if (HasWildcards(part)) return kPathNotFound;
    std::string next, dosName;
    if (!StepInto(host, part, !DriveHasLongNames(drive), next, dosName)) return kPathNotFound;
    host = next;
    dosParts.push_back(dosName);
  }
  return kOk;
}

}  // namespace

void ForgetResolvedDirs() {
  NoteNameViewChanged();
  ResolvedDirs().clear();
}

u16 ResolveDirParts(u8 drive, const std::vector<std::string>& parts, std::string& host,
                    std::vector<std::string>* dosParts) {
  std::vector<std::string> names;
  if (parts.empty()) return WalkDirParts(drive, parts, host, dosParts ? *dosParts : names);
  auto& dirs = ResolvedDirs();
  std::string key = DirKey(drive, parts, parts.size());
  auto it = dirs.find(key);
  if (it != dirs.end()) {
    host = it->second.host;
    if (dosParts) *dosParts = it->second.dosParts;
    return kOk;
  }
  if (u16 err = WalkDirParts(drive, parts, host, names)) return err;
  if (dosParts) *dosParts = names;
  // A program that walks a huge tree would keep every path; beyond this
  // many the memory starts afresh.
  if (dirs.size() > 16384) dirs.clear();
  dirs[key] = ResolvedDir{host, std::move(names)};
  return kOk;
}

u16 ResolveDos(const char* name, Resolved& out, ResolveOptions options) {
  out = Resolved();
  DosPath path;
  if (u16 err = SplitDosPath(name, path)) return err;
  out.drive = path.drive;
  if (path.parts.empty()) {
    out.isRoot = out.exists = out.isDir = true;
    out.hostDir = out.host = Drive(path.drive).hostRoot;
    return kOk;
  }
  out.last = path.parts.back();
  path.parts.pop_back();
  // Long names drop trailing blanks and dots, as the long-name functions of
  // DOS do ("report. " is "report").
  if (options.longNames) {
    size_t keep = out.last.find_last_not_of(" .");
    if (keep != std::string::npos) out.last.resize(keep + 1);
  }
  if (u16 err = ResolveDirParts(path.drive, path.parts, out.hostDir, options.dosParts ? &out.dosParts : nullptr))
    return err;
  out.device = DeviceOfName(out.last);
  if (out.device != DeviceKind::kNone) {
    out.exists = true;
    out.dosLast = Cp437UpperText(out.last.substr(0, out.last.find('.')));
    return kOk;
  }
  if (!HasWildcards(out.last)) {
    bool cut = !DriveHasLongNames(path.drive);
    auto found = [&out](const HostEntry& e, std::string host) {
      out.exists = true;
      out.isDir = e.isDir;
      out.isRegular = e.isRegular;
      out.host = std::move(host);
      out.dosLast = e.dos;
      return kOk;
    };
    // A name the cached listing holds is taken from there when the entry is
    // still on the host (a search has just seen it, or one lstat shows it),
    // so that the files of a busy directory do not each read it again.
    if (auto cached = CachedHostDir(out.hostDir)) {
      if (const HostEntry* e = FindEntry(*cached, out.last, cut)) {
        std::string host = JoinHost(out.hostDir, e->host);
        struct stat st;
        // (An entry that turned into a directory or back is read afresh.)
        if (IsConfirmedHostEntry(host) ||
            (lstat(host.c_str(), &st) == 0 && (S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode) == e->isDir)))
          return found(*e, std::move(host));
      }
    }
    auto listing = ListHostDir(out.hostDir);
    if (!listing) {
      // The remembered directory may be gone: resolve the path afresh.
      ForgetResolvedDirs();
      if (u16 err = ResolveDirParts(path.drive, path.parts, out.hostDir, options.dosParts ? &out.dosParts : nullptr))
        return err;
      listing = ListHostDir(out.hostDir);
      if (!listing) return kPathNotFound;
    }
    if (const HostEntry* e = FindEntry(*listing, out.last, cut)) return found(*e, JoinHost(out.hostDir, e->host));
  }
  // A name planned for this new entry (PlanLongName) is made under its
  // long host name.
  if (const std::string* planned = PlannedHostName(out.hostDir, out.last)) {
    out.host = JoinHost(out.hostDir, *planned);
    return kOk;
  }
  if (options.longNames) {
    bool ok = !out.last.empty();
    for (char ch : out.last) {
      u8 c = static_cast<u8>(ch);
      if (c < 0x20 || std::string_view("\"*/:<>?\\|").find(static_cast<char>(c)) != std::string_view::npos) ok = false;
    }
    // A long name that is a valid 8.3 name follows the short-name rule: in
    // lower case when it has no lower-case letter.
    if (ok)
      out.host = JoinHost(
          out.hostDir, IsValidShortName(Cp437UpperText(out.last)) ? HostNameForNew(out.last) : Cp437ToUtf8(out.last));
  } else {
    const std::string name = NewHostNameShort(out.last, DriveHasLongNames(path.drive), &out.dosLast);
    if (!name.empty()) out.host = JoinHost(out.hostDir, name);
  }
  return kOk;
}

std::string NewHostNameShort(const std::string& last, bool driveHasLongNames, std::string* dosName) {
  std::string shortName = ShortFormOfNewName(last);
  if (shortName.empty()) return std::string();
  std::string upper = Cp437UpperText(last);
  while (!upper.empty() && upper.back() == '.') upper.pop_back();
  // A name longer than 8.3 is made under its whole spelling where the drive
  // keeps long names, so that the same name finds it again (a lookup never
  // cuts a name, see FindEntry).
  if (shortName != upper && driveHasLongNames) return HostNameForNew(last.substr(0, last.find_last_not_of('.') + 1));
  if (dosName) *dosName = shortName;
  return HostNameForNew(ShortFormOfNewName(last, true));
}

u16 HostPathOfNewName(const char* name, u8& drive, std::string& host) {
  DosPath path;
  if (u16 err = SplitDosPath(name, path)) return err;
  drive = path.drive;
  host = Drive(path.drive).hostRoot;
  const bool longDrive = DriveHasLongNames(path.drive);
  for (const std::string& part : path.parts) {
    if (HasWildcards(part)) return kPathNotFound;
    auto listing = ListHostDir(host);
    if (const HostEntry* e = listing ? FindEntry(*listing, part, !longDrive) : nullptr) {
      if (!e->isDir) return kPathNotFound;
      host = JoinHost(host, e->host);
      continue;
    }
    const std::string* planned = PlannedHostName(host, part);
    const std::string made = planned ? *planned : NewHostNameShort(part, longDrive, nullptr);
    if (made.empty()) return kPathNotFound;
    host = JoinHost(host, made);
  }
  return kOk;
}

u8 GetCurrentDrive() {
  EnsureLoaded();
  return State().CurrentDrive();
}

u16 SetCurrentDrive(u8 drive) {
  if (drive >= 26 || !Drive(drive).mapped) return kInvalidDrive;
  State().SetCurrentDrive(drive);
  return kOk;
}

bool DriveIsMapped(u8 drive) { return drive < 26 && Drive(drive).mapped; }

// A DOS without the long-name functions (DOSMACHINE lfn=0) offers them on
// no drive at all.
bool DriveHasLongNames(u8 drive) { return DriveIsMapped(drive) && Drive(drive).longNames && MachineOffersLongNames(); }

bool DriveIsRemote(u8 drive) {
  if (!DriveIsMapped(drive)) return false;
  if (Drive(drive).remote) return true;
  struct statfs fs;
  if (statfs(Drive(drive).hostRoot.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
      return true;
    default: return false;
  }
}

u16 GetCurrentDir(u8 drive1, std::string& out) {
  EnsureLoaded();
  u8 drive = drive1 == 0 ? State().CurrentDrive() : static_cast<u8>(drive1 - 1);
  if (!DriveIsMapped(drive)) return kInvalidDrive;
  out = State().CurrentDir(drive);
  return kOk;
}

u16 ChangeDir(const char* path) {
  DosPath p;
  if (u16 err = SplitDosPath(path, p)) return err == kInvalidDrive ? static_cast<u16>(kPathNotFound) : err;
  std::string host;
  std::vector<std::string> dosParts;
  if (ResolveDirParts(p.drive, p.parts, host, &dosParts)) return kPathNotFound;
  State().SetCurrentDir(p.drive, JoinDos(dosParts));
  return kOk;
}

u16 TrueName(const char* path, std::string& out) {
  Resolved r;
  if (u16 err = ResolveDos(path, r, {.dosParts = true})) return err;
  std::string prefix = std::string(1, static_cast<char>('A' + r.drive)) + ":";
  if (r.device != DeviceKind::kNone) {
    out = prefix + "/" + r.dosLast;
    return kOk;
  }
  std::vector<std::string> parts = r.dosParts;
  if (!r.isRoot) parts.push_back(r.exists ? r.dosLast : Cp437UpperText(r.last));
  out = prefix + "\\" + JoinDos(parts);
  return kOk;
}

u16 ResolveToHost(const char* dosName, std::string& hostPath, bool mustExist) {
  Resolved r;
  if (u16 err = ResolveDos(dosName, r)) return err;
  if (r.device != DeviceKind::kNone) {
    // What a host program can open for the device: the console is the
    // terminal, the printer its DOSPRN file (standard output otherwise), and
    // NUL and the port-less AUX the null device.
    const char* prn = getenv("DOSPRN");
    switch (r.device) {
      case DeviceKind::kCon: hostPath = "/dev/tty"; break;
      case DeviceKind::kPrn: hostPath = prn && *prn && *prn != '|' ? prn : "/dev/stdout"; break;
      default: hostPath = "/dev/null"; break;
    }
    return kOk;
  }
  if (!r.exists && (mustExist || r.host.empty())) return kFileNotFound;
  hostPath = r.host;
  return kOk;
}

bool HostToDos(const std::string& hostPath, std::string& dosName, bool planMissing) {
  EnsureLoaded();
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path[0] != '/') return false;
  int best = ClosestCoveringDrive(path);
  if (best < 0) return false;
  std::string host = Drive(static_cast<u8>(best)).hostRoot;
  std::vector<std::string> parts;
  for (const std::string& comp : SplitParts(path.substr(host == "/" ? 1 : host.size()), '/')) {
    if (comp == ".") continue;
    std::string dos;
    HostEntry entry;
    if (HostEntryNamed(host, comp, entry)) dos = entry.dos;
    if (dos.empty()) {
      std::string cp;
      if (!Utf8ToCp437(comp, cp)) return false;
      // A missing long name keeps its spelling where the drive has long
      // names: it gets the DOS name it will show under once it is made.
      const std::string dir = std::string(1, static_cast<char>('A' + best)) + ":\\" + JoinDos(parts);
      if (!planMissing || PlanLongName(dir.c_str(), cp.c_str(), dos, true) != kOk) dos = ShortFormOfNewName(cp);
      if (dos.empty()) return false;
    }
    parts.push_back(dos);
    host = JoinHost(host, comp);
  }
  dosName = std::string(1, static_cast<char>('A' + best)) + ":\\" + JoinDos(parts);
  return true;
}

u16 GetFreeSpace(u8 drive1, std::uint64_t& freeBytes, std::uint64_t& totalBytes) {
  EnsureLoaded();
  u8 drive = drive1 == 0 ? State().CurrentDrive() : static_cast<u8>(drive1 - 1);
  if (!DriveIsMapped(drive)) return kInvalidDrive;
  struct statvfs vfs;
  if (statvfs(Drive(drive).hostRoot.c_str(), &vfs) != 0) return kInvalidDrive;
  freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return kOk;
}

u16 GetFreeSpaceAt(const char* dosDir, std::uint64_t& freeBytes) {
  std::string dir = *dosDir ? dosDir : ".";
  if (dir.size() > 1 && dir.back() == '\\' && dir[dir.size() - 2] != ':') dir.pop_back();
  std::string host;
  if (u16 err = ResolveToHost(dir.c_str(), host, true)) return err;
  struct statvfs vfs;
  if (statvfs(host.c_str(), &vfs) != 0) return kPathNotFound;
  freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return kOk;
}

std::string HostCurrentDir() {
  std::string dir;
  if (GetCurrentDir(0, dir) != kOk) return std::string();
  std::string dosName = std::string(1, static_cast<char>('A' + GetCurrentDrive())) + ":\\" + dir;
  std::string host;
  if (ResolveToHost(dosName.c_str(), host, true) != kOk) return std::string();
  return host;
}

}  // namespace dos
