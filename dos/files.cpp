#include "dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "dos/attributes.h"
#include "dos/cp437.h"
#include "dos/console_render.h"
#include "dos/critical.h"
#include "dos/devices.h"
#include "dos/dostime.h"
#include "dos/drives.h"
#include "dos/handle_table.h"
#include "dos/handles.h"
#include "dos/names.h"
#include "dos/resolve.h"
#include "dos/state.h"

namespace dos {
namespace {

std::string HostBaseName(const std::string& host) { return host.substr(host.rfind('/') + 1); }

// Keeps the cached listing of dir in step with an entry the layer made or
// deleted; after a failure (or an ignored critical error) it is re-read.
void NoteChange(const std::string& dir, const std::string& host, bool added, bool isDir, u16 err) {
  struct stat st;
  bool there = lstat(host.c_str(), &st) == 0;
  if (err || there != added) ForgetHostDir(dir);
  else if (added) NoteHostEntryAdded(dir, HostBaseName(host), isDir);
  else NoteHostEntryRemoved(dir, HostBaseName(host));
}


// Runs a host call; a failure that DOS reports as a critical error goes to
// the critical-error handler (retry repeats the call, ignore pretends
// success). Returns the call's result; err gets the DOS error or 0.
template <typename Call>
long HostCall(u8 drive, bool isWrite, u16 notFound, u16& err, Call call) {
  for (;;) {
    errno = 0;
    long r = call();
    if (r >= 0) {
      err = kOk;
      return r;
    }
    int e = errno;
    u16 code;
    if (IsCriticalErrno(e, isWrite, code)) {
      CriticalAnswer a = RaiseCriticalError(drive, code, isWrite);
      if (a == CriticalAnswer::kRetry) continue;
      if (a == CriticalAnswer::kIgnore) {
        err = kOk;
        return 0;
      }
      err = code;
      return -1;
    }
    err = DosErrorOfErrno(e, notFound);
    return -1;
  }
}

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

u16 InstallFile(int fd, const Resolved& r, u8 access, bool noInherit, u16& handle) {
  HandleEntry e;
  e.fd = fd;
  e.access = access;
  e.noInherit = noInherit;
  e.drive = r.drive;
  e.host = r.host;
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
  if (err) return err;
  if (!r.exists) NoteHostEntryAdded(r.hostDir, HostBaseName(r.host), false);
  if (attr & (kAttrReadOnly | kAttrHidden | kAttrSystem)) SetHostAttributes(r.host, attr | kAttrArchive);
  return InstallFile(fd, r, 2, false, handle);
}

// The terminal's character set follows the first of LC_ALL, LC_CTYPE, LANG
// that is set.
bool IsUtf8Locale() {
  const char* vars[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  const char* value = "";
  for (const char* v : vars) {
    const char* s = getenv(v);
    if (s && *s) {
      value = s;
      break;
    }
  }
  std::string lower;
  for (const char* p = value; *p; ++p) lower += static_cast<char>(tolower(static_cast<unsigned char>(*p)));
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

bool WriteAll(int fd, const char* p, size_t n, size_t& written) {
  written = 0;
  while (written < n) {
    ssize_t w = write(fd, p + written, n - written);
    if (w < 0) {
      if (errno == EINTR) continue;
      return written > 0 || errno == ENOSPC;
    }
    if (w == 0) break;
    written += static_cast<size_t>(w);
  }
  return true;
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

void EnsureDeviceFd(HandleEntry& e) {
  if (e.fd < 0 && e.device != DeviceKind::kNone) e.fd = OpenDeviceFd(e.device, e.access);
}

int HostFdOfHandle(u16 handle) {
  HandleEntry* e = HandleAt(handle);
  if (!e) return -1;
  EnsureDeviceFd(*e);
  return e->fd;
}

u16 OpenFile(const char* name, u8 mode, u16& handle) {
  u8 access = mode & 7;
  if (access > 2) return kInvalidAccess;
  bool noInherit = (mode & kOpenNoInherit) != 0;
  Resolved r;
  if (u16 err = ResolveDos(name, r)) return err;
  if (r.device != DeviceKind::kNone) return OpenDevice(r, access, noInherit, handle);
  if (!r.exists) return kFileNotFound;
  if (r.isDir) return kAccessDenied;
  if (access != 0) {
    u8 attr;
    if (HostAttributes(r.host, attr) && (attr & kAttrReadOnly)) return kAccessDenied;
  }
  int flags = (access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR) | O_CLOEXEC;
  // A host FIFO listed among the files must not hold up a read-only open
  // until some writer appears; reads block again once it is open.
  if (access == 0) flags |= O_NONBLOCK;
  u16 err;
  int fd = static_cast<int>(HostCall(r.drive, access != 0, kFileNotFound, err,
                                     [&] { return static_cast<long>(open(r.host.c_str(), flags)); }));
  if (err) return err;
  if (access == 0) fcntl(fd, F_SETFL, 0);  // O_NONBLOCK was its only status flag
  return InstallFile(fd, r, access, noInherit, handle);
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
    unsigned seed = static_cast<unsigned>(time(nullptr)) ^ (static_cast<unsigned>(getpid()) << 12) ^
                    (++counter * 2654435761u);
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

u16 ReadFileLarge(u16 handle, void* buf, u32 count, u32& done) {
  done = 0;
  HandleEntry* e = HandleAt(handle);
  if (!e) return kInvalidHandle;
  if (e->access == 1) return kAccessDenied;
  EnsureDeviceFd(*e);
  int fd = e->device == DeviceKind::kCon ? 0 : e->fd;
  if (e->device == DeviceKind::kPrn) return kOk;
  if (fd < 0) return kAccessDenied;
  u16 err;
  long n = HostCall(e->drive, false, kAccessDenied, err, [&] {
    ssize_t r;
    do r = read(fd, buf, count);
    while (r < 0 && errno == EINTR);
    return static_cast<long>(r);
  });
  if (err) return err;
  done = static_cast<u32>(n);
  return kOk;
}

u16 WriteFileLarge(u16 handle, const void* buf, u32 count, u32& done) {
  done = 0;
  HandleEntry* e = HandleAt(handle);
  if (!e) return kInvalidHandle;
  if (e->access == 0 && e->device == DeviceKind::kNone) return kAccessDenied;
  EnsureDeviceFd(*e);
  if (e->fd < 0) return e->device == DeviceKind::kPrn ? kWriteFault : kAccessDenied;
  const char* p = static_cast<const char*>(buf);
  if (count == 0) {
    if (e->device != DeviceKind::kNone) return kOk;
    off_t pos = lseek(e->fd, 0, SEEK_CUR);
    if (pos >= 0 && ftruncate(e->fd, pos) != 0) return DosErrorOfErrno(errno);
    return kOk;
  }
  if (isatty(e->fd) && IsUtf8Locale()) {
    std::string glyphs = RenderCp437ForTerminal(std::string_view(p, count));
    size_t w;
    WriteAll(e->fd, glyphs.data(), glyphs.size(), w);
    done = count;
    return kOk;
  }
  u16 err;
  long n = HostCall(e->drive, true, kAccessDenied, err, [&] {
    size_t w;
    errno = 0;
    bool ok = WriteAll(e->fd, p, count, w);
    if (!ok) return -1L;
    return static_cast<long>(w);
  });
  if (err) return err;
  done = static_cast<u32>(n);
  if (e->device != DeviceKind::kNone) done = count;
  return kOk;
}

u16 ReadFile(u16 handle, void* buf, u16 count, u16& done) {
  u32 d;
  u16 err = ReadFileLarge(handle, buf, count, d);
  done = static_cast<u16>(d);
  return err;
}

u16 WriteFile(u16 handle, const void* buf, u16 count, u16& done) {
  u32 d;
  u16 err = WriteFileLarge(handle, buf, count, d);
  done = static_cast<u16>(d);
  return err;
}

u16 SeekFile(u16 handle, i32 offset, u8 origin, u32& newPos) {
  HandleEntry* e = HandleAt(handle);
  if (!e) return kInvalidHandle;
  if (origin > 2) return kInvalidFunction;
  EnsureDeviceFd(*e);
  if (e->device != DeviceKind::kNone || e->fd < 0) {
    newPos = 0;
    return kOk;
  }
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  // Origin 0 takes the offset as unsigned, as DOS does (CX:DX).
  off_t off = origin == 0 ? static_cast<off_t>(static_cast<u32>(offset)) : static_cast<off_t>(offset);
  off_t r = lseek(e->fd, off, whence);
  if (r < 0) {
    if (errno == ESPIPE) {
      newPos = 0;
      return kOk;
    }
    return kInvalidFunction;
  }
  newPos = static_cast<u32>(r);
  return kOk;
}

u16 DupHandle(u16 handle, u16& newHandle) {
  HandleEntry* e = HandleAt(handle);
  if (!e) return kInvalidHandle;
  EnsureDeviceFd(*e);
  HandleEntry copy = *e;
  if (e->fd >= 0) {
    copy.fd = fcntl(e->fd, F_DUPFD_CLOEXEC, 0);
    if (copy.fd < 0) return DosErrorOfErrno(errno);
  }
  copy.ownsFd = true;
  return InstallHandle(copy, newHandle);
}

u16 ForceDupHandle(u16 handle, u16 target) {
  HandleEntry* e = HandleAt(handle);
  if (!e || target >= kHandleCount) return kInvalidHandle;
  if (handle == target) return kOk;
  EnsureDeviceFd(*e);
  HandleEntry copy = *e;
  if (e->fd >= 0) {
    copy.fd = fcntl(e->fd, F_DUPFD_CLOEXEC, 0);
    if (copy.fd < 0) return DosErrorOfErrno(errno);
  }
  copy.ownsFd = true;
  ReleaseHandle(target);
  InstallHandleAt(copy, target);
  return kOk;
}

u16 GetFileTime(u16 handle, u16& time, u16& date) {
  HandleEntry* e = HandleAt(handle);
  if (!e) return kInvalidHandle;
  struct stat st;
  if (e->fd < 0 || fstat(e->fd, &st) != 0) return kInvalidHandle;
  HostTimeToDos(st.st_mtime, time, date);
  return kOk;
}

u16 SetFileTime(u16 handle, u16 time, u16 date) {
  HandleEntry* e = HandleAt(handle);
  if (!e) return kInvalidHandle;
  if (e->device != DeviceKind::kNone) return kOk;
  timespec ts[2];
  ts[0].tv_sec = 0;
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_sec = DosToHostTime(time, date);
  ts[1].tv_nsec = 0;
  if (futimens(e->fd, ts) != 0) return DosErrorOfErrno(errno);
  return kOk;
}

u16 GetDeviceInfo(u16 handle, u16& info) {
  HandleEntry* e = HandleAt(handle);
  if (!e) return kInvalidHandle;
  EnsureDeviceFd(*e);
  bool console = e->device == DeviceKind::kCon || (e->device == DeviceKind::kNone && e->fd >= 0 && e->fd <= 2 && isatty(e->fd));
  if (e->device == DeviceKind::kNone && !console) {
    // A pipe or a character device of the host counts as a device.
    struct stat st;
    if (e->fd >= 0 && fstat(e->fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
      info = 0x80;
      return kOk;
    }
    info = e->drive & 0x3F;
    return kOk;
  }
  info = 0x80;
  if (console) info |= 0x03 | 0x10;
  if (e->device == DeviceKind::kNul) info |= 0x04;
  return kOk;
}

bool HandleIsConsole(u16 handle) {
  HandleEntry* e = HandleAt(handle);
  if (!e) return false;
  if (e->device == DeviceKind::kCon) return true;
  return e->device == DeviceKind::kNone && e->fd >= 0 && isatty(e->fd);
}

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
  NoteChange(r.hostDir, r.host, false, false, err);
  return err;
}

u16 RenameFile(const char* oldName, const char* newName) {
  Resolved from, to;
  if (u16 err = ResolveDos(oldName, from)) return err;
  if (!from.exists || from.isRoot) return kFileNotFound;
  if (from.device != DeviceKind::kNone) return kAccessDenied;
  if (u16 err = ResolveDos(newName, to)) return err;
  if (from.drive != to.drive) return kNotSameDevice;
  if (to.exists || to.device != DeviceKind::kNone || to.isRoot) return kAccessDenied;
  if (to.host.empty()) return kPathNotFound;
  // Directories are renamed in place only.
  if (from.isDir && from.hostDir != to.hostDir) return kAccessDenied;
  // A host name in capitals keeps capitals under its new name, so a rename
  // there and back restores the name exactly.
  std::string fromHostName = from.host.substr(from.host.rfind('/') + 1);
  if (HasUpperAndNoLower(fromHostName))
    to.host = JoinHost(to.hostDir, Cp437ToUtf8(ShortFormOfNewName(to.last, true)));
  u16 err;
  HostCall(from.drive, true, kFileNotFound, err,
           [&] { return static_cast<long>(rename(from.host.c_str(), to.host.c_str())); });
  NoteChange(from.hostDir, from.host, false, from.isDir, err);
  NoteChange(to.hostDir, to.host, true, from.isDir, err);
  return err;
}

u16 MakeDir(const char* name) {
  Resolved r;
  if (u16 err = ResolveDos(name, r)) return err;
  if (r.exists || r.device != DeviceKind::kNone) return kAccessDenied;
  if (r.host.empty()) return kPathNotFound;
  u16 err;
  HostCall(r.drive, true, kPathNotFound, err, [&] { return static_cast<long>(mkdir(r.host.c_str(), 0777)); });
  NoteChange(r.hostDir, r.host, true, true, err);
  return err == kFileExists ? static_cast<u16>(kAccessDenied) : err;
}

u16 RemoveDir(const char* name) {
  Resolved r;
  if (u16 err = ResolveDos(name, r, false, true)) return err;
  if (r.isRoot) return kAccessDenied;
  if (!r.exists) return kPathNotFound;
  if (!r.isDir) return kPathNotFound;
  std::string dos;
  for (const std::string& p : r.dosParts) dos += dos.empty() ? p : "\\" + p;
  dos += dos.empty() ? r.dosLast : "\\" + r.dosLast;
  if (State().CurrentDir(r.drive) == dos) return kRemoveCurrentDir;
  u16 err;
  HostCall(r.drive, true, kPathNotFound, err, [&] { return static_cast<long>(rmdir(r.host.c_str())); });
  NoteChange(r.hostDir, r.host, false, true, err);
  ForgetHostDir(r.host);
  return err;
}

}  // namespace dos
