// Services on directory entries: attributes, deletion, renaming, making and
// removing directories.
#include "dos/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "dos/files/attributes.h"
#include "dos/files/host_call.h"
#include "dos/names/names.h"
#include "dos/names/resolve.h"
#include "dos/names/state.h"
#include "dos/text/cp437.h"

// Services on directory entries by name: attributes, delete, rename,
// directories.
namespace dos {
namespace {

// rename(2) that never replaces an existing entry (DOS's rename fails on an
// existing name; a file appearing between the check and the call must not
// be lost). File systems without the flag get the plain call.
int RenameNoReplace(const char* from, const char* to) {
  const int r = renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
  if (r == 0 || (errno != EINVAL && errno != ENOSYS)) return r;
  return rename(from, to);
}

bool HasUpperAndNoLower(const std::string& hostName) {
  bool upper = false;
  for (char c : hostName) {
    if (c >= 'a' && c <= 'z') return false;
    if (c >= 'A' && c <= 'Z') upper = true;
  }
  return upper;
}

}  // namespace

u16 GetAttributes(const char* name, u8& attr) {
  Resolved r;
  if (u16 err = ResolveDos(name, r)) return err;
  if (r.device != DeviceKind::kNone) {
    attr = 0;
    return kOk;
  }
  if (r.isRoot) return kPathNotFound;
  if (!r.exists) return kFileNotFound;
  if (!HostAttributes(r.host, attr)) return kFileNotFound;
  return kOk;
}

u16 SetAttributes(const char* name, u8 attr) {
  Resolved r;
  if (u16 err = ResolveDos(name, r)) return err;
  if (r.device != DeviceKind::kNone) return kOk;
  if (r.isRoot) return kPathNotFound;
  if (!r.exists) return kFileNotFound;
  if (attr & kAttrVolume) return kAccessDenied;
  if ((attr & kAttrDirectory) && !r.isDir) return kAccessDenied;
  return SetHostAttributes(r.host, attr & ~kAttrDirectory);
}

u16 DeleteFile(const char* name) {
  Resolved r;
  if (u16 err = ResolveDos(name, r)) return err;
  if (r.device != DeviceKind::kNone || r.isRoot || r.isDir) return kAccessDenied;
  if (!r.exists) return kFileNotFound;
  u8 attr;
  if (HostAttributes(r.host, attr) && (attr & kAttrReadOnly)) return kAccessDenied;
  u16 err;
  HostCall(r.drive, true, kFileNotFound, err, [&] { return static_cast<long>(unlink(r.host.c_str())); });
  NoteRemoved(r.hostDir, r.host, EntryKind::kFile, err);
  return err;
}

u16 RenameNamed(const char* oldName, const char* newName, bool longNames) {
  Resolved from, to;
  if (u16 err = ResolveDos(oldName, from)) return err;
  if (!from.exists || from.isRoot) return kFileNotFound;
  if (from.device != DeviceKind::kNone) return kAccessDenied;
  if (u16 err = ResolveDos(newName, to, {.longNames = longNames})) return err;
  if (from.drive != to.drive) return kNotSameDevice;
  if (to.exists || to.device != DeviceKind::kNone || to.isRoot) return kAccessDenied;
  if (to.host.empty()) return kPathNotFound;
  // Directories are renamed in place only.
  if (from.isDir && from.hostDir != to.hostDir) return kAccessDenied;
  // A host name in capitals keeps capitals under its new (short) name, so a
  // rename there and back restores the name exactly.
  if (!longNames && HasUpperAndNoLower(HostBaseName(from.host)))
    to.host = JoinHost(to.hostDir, Cp437ToUtf8(ShortFormOfNewName(to.last, true)));
  u16 err;
  HostCall(from.drive, true, kFileNotFound, err,
           [&] { return static_cast<long>(RenameNoReplace(from.host.c_str(), to.host.c_str())); });
  if (err == kFileExists) err = kAccessDenied;  // DOS's answer for a name that is taken
  NoteRemoved(from.hostDir, from.host, EntryKindOf(from.isDir), err);
  NoteAdded(to.hostDir, to.host, EntryKindOf(from.isDir), err);
  return err;
}

u16 RenameFile(const char* oldName, const char* newName) { return RenameNamed(oldName, newName, false); }

u16 MakeDirNamed(const char* name, bool longNames) {
  Resolved r;
  if (u16 err = ResolveDos(name, r, {.longNames = longNames})) return err;
  if (r.exists || r.device != DeviceKind::kNone) return kAccessDenied;
  if (r.host.empty()) return kPathNotFound;
  u16 err;
  HostCall(r.drive, true, kPathNotFound, err, [&] { return static_cast<long>(mkdir(r.host.c_str(), 0777)); });
  NoteAdded(r.hostDir, r.host, EntryKind::kDirectory, err);
  return err == kFileExists ? static_cast<u16>(kAccessDenied) : err;
}

u16 MakeDir(const char* name) { return MakeDirNamed(name, false); }

u16 RemoveDir(const char* name) {
  Resolved r;
  if (u16 err = ResolveDos(name, r, {.dosParts = true})) return err;
  if (r.isRoot) return kAccessDenied;
  if (!r.exists) return kPathNotFound;
  if (!r.isDir) return kPathNotFound;
  std::vector<std::string> dosParts = r.dosParts;
  dosParts.push_back(r.dosLast);
  if (State().CurrentDir(r.drive) == JoinDos(dosParts)) return kRemoveCurrentDir;
  u16 err;
  HostCall(r.drive, true, kPathNotFound, err, [&] { return static_cast<long>(rmdir(r.host.c_str())); });
  NoteRemoved(r.hostDir, r.host, EntryKind::kDirectory, err);
  ForgetHostDir(r.host);
  return err;
}

}  // namespace dos
