// Reading, writing and seeking through handles, duplicates, file times and
// device information.
#include "dos/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "dos/files/console.h"
#include "dos/files/console_render.h"
#include "dos/files/devices.h"
#include "dos/files/dostime.h"
#include "dos/files/handle_table.h"
#include "dos/files/handles.h"
#include "dos/files/host_call.h"

// Reading, writing, positioning, duplicating and asking about open handles.
namespace dos {
namespace {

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

// A second entry for the file of e, with a descriptor of its own.
u16 DuplicateEntry(HandleEntry& e, HandleEntry& copy) {
  EnsureDeviceFd(e);
  copy = e;
  if (e.fd >= 0) {
    copy.fd = fcntl(e.fd, F_DUPFD_CLOEXEC, 0);
    if (copy.fd < 0) return DosErrorOfErrno(errno);
  }
  copy.ownsFd = true;
  return kOk;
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

u16 ReadFileAt(u16 handle, u32 offset, void* buf, u32 count, u32& done) {
  done = 0;
  HandleEntry* e = HandleAt(handle);
  if (!e) return kInvalidHandle;
  if (e->access == 1) return kAccessDenied;
  if (e->device != DeviceKind::kNone || e->fd < 0) return kAccessDenied;
  u16 err;
  long n = HostCall(e->drive, false, kAccessDenied, err, [&] {
    ssize_t r;
    do r = pread(e->fd, buf, count, static_cast<off_t>(offset));
    while (r < 0 && errno == EINTR);
    return static_cast<long>(r);
  });
  if (err) return err;
  done = static_cast<u32>(n);
  return kOk;
}

u16 WriteFileLarge(u16 handle, const void* buf, u32 count, u32& done) {
  done = 0;
  if (handle <= 2) FlushConsoleOutput();  // held console output goes first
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
  // The terminal shows the CP437 glyphs; the program's own standard output
  // and error do so in a pipe or file too under DOSCONSOLE=utf8.
  const bool standardStream = e->device == DeviceKind::kNone && (e->fd == 1 || e->fd == 2);
  if ((EntryIsTerminal(*e) && IsUtf8Locale()) || (standardStream && StandardStreamsInUtf8())) {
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
  // Origin 0 takes the offset as unsigned, as DOS does (CX:DX).
  std::int64_t off = origin == 0 ? static_cast<std::int64_t>(static_cast<u32>(offset)) : offset;
  std::uint64_t pos = 0;
  u16 err = SeekFileLarge(handle, off, origin, pos);
  if (err == kOk) newPos = static_cast<u32>(pos);
  return err;
}

u16 SeekFileLarge(u16 handle, std::int64_t offset, u8 origin, std::uint64_t& newPos) {
  HandleEntry* e = HandleAt(handle);
  if (!e) return kInvalidHandle;
  if (origin > 2) return kInvalidFunction;
  EnsureDeviceFd(*e);
  if (e->device != DeviceKind::kNone || e->fd < 0) {
    newPos = 0;
    return kOk;
  }
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  off_t r = lseek(e->fd, static_cast<off_t>(offset), whence);
  if (r < 0) return errno == ESPIPE ? (newPos = 0, kOk) : kInvalidFunction;
  newPos = static_cast<std::uint64_t>(r);
  return kOk;
}

u16 DupHandle(u16 handle, u16& newHandle) {
  HandleEntry* e = HandleAt(handle);
  if (!e) return kInvalidHandle;
  HandleEntry copy;
  if (u16 err = DuplicateEntry(*e, copy)) return err;
  return InstallHandle(copy, newHandle);
}

u16 ForceDupHandle(u16 handle, u16 target) {
  HandleEntry* e = HandleAt(handle);
  if (!e || target >= kHandleCount) return kInvalidHandle;
  if (handle == target) return kOk;
  HandleEntry copy;
  if (u16 err = DuplicateEntry(*e, copy)) return err;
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
  if (e->regular) {
    info = e->drive & 0x3F;
    return kOk;
  }
  EnsureDeviceFd(*e);
  bool console = e->device == DeviceKind::kCon ||
                 (e->device == DeviceKind::kNone && e->fd >= 0 && e->fd <= 2 && EntryIsTerminal(*e));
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

bool HandleIsPrinter(u16 handle) {
  HandleEntry* e = HandleAt(handle);
  return e && e->device == DeviceKind::kPrn;
}

bool HandleIsConsole(u16 handle) {
  HandleEntry* e = HandleAt(handle);
  if (!e) return false;
  if (e->device == DeviceKind::kCon) return true;
  return e->device == DeviceKind::kNone && e->fd >= 0 && EntryIsTerminal(*e);
}
}  // namespace dos
