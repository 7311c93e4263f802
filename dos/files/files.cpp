// Opening, creating and closing files by DOS name.
#include "dos/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "dos/files/attributes.h"
#include "dos/files/devices.h"
#include "dos/files/handle_table.h"
#include "dos/files/host_call.h"
#include "dos/files/search_dir.h"
#include "dos/names/names.h"
#include "dos/names/resolve.h"

// Opening, creating and closing files and devices.
namespace dos {
namespace {

u16 OpenDevice(const Resolved& r, u8 access, bool noInherit, u16& handle) {
  HandleEntry e;
  e.device = r.device;
  e.access = access;
  e.noInherit = noInherit;
  e.drive = r.drive;
  e.fd = OpenDeviceFd(r.device, access);
  if (e.fd < 0) return r.device == DeviceKind::kPrn ? kWriteFault : kAccessDenied;
  return InstallHandle(e, handle);
}

u16 InstallFile(int fd, u8 drive, const std::string& host, bool isRegular, u8 access, bool noInherit, u16& handle) {
  HandleEntry e;
  e.fd = fd;
  e.access = access;
  e.noInherit = noInherit;
  e.drive = drive;
  e.host = host;
  if (isRegular) {
    e.regular = true;
    e.tty = 0;
  }
  return InstallHandle(e, handle);
}

// Creates (or, with exclusive, creates new) the file named by r.
u16 CreateResolved(const Resolved& r, u8 attr, bool exclusive, u16& handle) {
  if (r.device != DeviceKind::kNone) return OpenDevice(r, 2, false, handle);
  if (r.isRoot || r.isDir) return kAccessDenied;
  if (r.exists && exclusive) return kFileExists;
  if (r.host.empty()) return kPathNotFound;
  if (attr & (kAttrVolume | kAttrDirectory)) return kAccessDenied;
  if (r.exists) {
    u8 old;
    if (HostAttributes(r.host, old) && (old & kAttrReadOnly)) return kAccessDenied;
  }
  int flags = O_RDWR | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  u16 err;
  int fd = static_cast<int>(HostCall(r.drive, true, kPathNotFound, err,
                                     [&] { return static_cast<long>(open(r.host.c_str(), flags, 0666)); }));
  // A file system out of space or entries refuses the new name as DOS does.
  if (err) return err == kDiskFull ? static_cast<u16>(kAccessDenied) : err;
  if (!r.exists) NoteHostEntryAdded(r.hostDir, HostBaseName(r.host), false);
  if (attr & (kAttrReadOnly | kAttrHidden | kAttrSystem)) SetHostAttributes(r.host, attr | kAttrArchive);
  return InstallFile(fd, r.drive, r.host, r.isRegular, 2, false, handle);
}

}  // namespace

u16 OpenFile(const char* name, u8 mode, u16& handle) {
  u8 access = mode & 7;
  if (access > 2) return kInvalidAccess;
  bool noInherit = (mode & kOpenNoInherit) != 0;
  // A file a search has just shown is opened from the search's own entry,
  // in the directory that search read.
  ShownEntry s;
  Resolved r;
  const bool shown = FindShownEntry(name, s);
  if (!shown) {
    if (u16 err = ResolveDos(name, r)) return err;
    if (r.device != DeviceKind::kNone) return OpenDevice(r, access, noInherit, handle);
    if (!r.exists) return kFileNotFound;
  }
  const u8 drive = shown ? s.drive : r.drive;
  const std::string& host = shown ? *s.host : r.host;
  const std::string& hostDir = shown ? *s.hostDir : r.hostDir;
  const bool isRegular = shown ? s.isRegular : r.isRegular;
  if (shown ? s.isDir : r.isDir) return kAccessDenied;
  if (access != 0) {
    u8 attr;
    if (HostAttributes(host, attr) && (attr & kAttrReadOnly)) return kAccessDenied;
  }
  int flags = (access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR) | O_CLOEXEC;
  // A host FIFO listed among the files must not hold up a read-only open
  // until some writer appears; reads block again once it is open.
  bool guard = access == 0 && !isRegular;
  if (guard) flags |= O_NONBLOCK;
  int dirFd = shown || IsConfirmedHostEntry(host) ? HeldSearchDir(hostDir) : -1;
  const char* leaf = nullptr;
  if (dirFd >= 0 && shown) {
    leaf = host.c_str() + s.leafAt;
  } else if (dirFd >= 0 && host.size() > hostDir.size() && host.compare(0, hostDir.size(), hostDir) == 0) {
    leaf = host.c_str() + hostDir.size() + (hostDir.back() == '/' ? 0 : 1);
  }
  if (leaf != nullptr && *leaf == '\0') leaf = nullptr;
  u16 err;
  int fd = static_cast<int>(HostCall(drive, access != 0, kFileNotFound, err, [&] {
    return static_cast<long>(leaf == nullptr ? open(host.c_str(), flags) : openat(dirFd, leaf, flags));
  }));
  if (err) return err;
  if (guard) fcntl(fd, F_SETFL, 0);  // O_NONBLOCK was its only status flag
  return InstallFile(fd, drive, host, isRegular, access, noInherit, handle);
}

std::string ReasonNotReadable(const char* name) {
  Resolved r;
  if (ResolveDos(name, r) != kOk || !r.exists) return "not found";
  if (r.device != DeviceKind::kNone) return "a device";
  if (r.isDir || r.isRoot) return "a directory";
  struct stat st;
  if (stat(r.host.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return S_ISFIFO(st.st_mode) ? "a named pipe" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
  int fd = open(r.host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return std::string();
  }
  std::string reason = std::strerror(errno);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] + 32);
  return reason;
}

u16 CreateFile(const char* name, u8 attr, u16& handle) {
  Resolved r;
  if (u16 err = ResolveDos(name, r)) return err;
  return CreateResolved(r, attr, false, handle);
}

u16 CreateNewFile(const char* name, u8 attr, u16& handle) {
  Resolved r;
  if (u16 err = ResolveDos(name, r)) return err;
  return CreateResolved(r, attr, true, handle);
}

u16 CreateTempFile(std::string& dirAndName, u8 attr, u16& handle) {
  static unsigned counter = 0;
  std::string dir = dirAndName;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != ':' && dir.back() != '/') dir += '\\';
  for (int attempt = 0; attempt < 1000; ++attempt) {
    unsigned seed =
        static_cast<unsigned>(time(nullptr)) ^ (static_cast<unsigned>(getpid()) << 12) ^ (++counter * 2654435761u);
    char name[9];
    snprintf(name, sizeof name, "%08X", seed);
    std::string full = dir + name;
    Resolved r;
    if (u16 err = ResolveDos(full.c_str(), r)) return err;
    if (r.exists) continue;
    u16 err = CreateResolved(r, attr, true, handle);
    if (err == kFileExists) continue;
    if (err) return err;
    dirAndName = full;
    return kOk;
  }
  return kAccessDenied;
}

u16 CloseFile(u16 handle) {
  if (!HandleAt(handle)) return kInvalidHandle;
  ReleaseHandle(handle);
  return kOk;
}
}  // namespace dos
