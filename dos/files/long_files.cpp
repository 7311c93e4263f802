// Long-name file services (INT 21h 716Ch, 7139h, 7156h, 713Ah): a name
// created through them keeps its long spelling.
#include "dos/files/long_files.h"

#include <fcntl.h>
#include <unistd.h>

#include "dos/files/files.h"
#include "dos/files/host_call.h"
#include "dos/names/names.h"
#include "dos/names/resolve.h"

namespace dos {

u16 LongOpenCreate(const char* name, u16 mode, u16 attr, u16 action, u16& handle, u16& actionTaken) {
  if (!LongNamesOn(name)) return kLfnUnsupported;
  if ((action & ~(kActionOpen | kActionReplace | kActionCreate)) || (action & 3) == 3 || action == 0)
    return kInvalidFunction;
  Resolved r;
  if (u16 err = ResolveDos(name, r, {.longNames = true})) return err;
  // The plain services below get the name without the trailing blanks and
  // dots that a long name drops.
  std::string plain = name;
  size_t keep = plain.find_last_not_of(" .");
  if (keep != std::string::npos && plain[keep] != '\\' && plain[keep] != ':') plain.resize(keep + 1);
  name = plain.c_str();
  u8 openMode = static_cast<u8>(mode & 0x87);
  if (r.exists) {
    if (r.isDir || r.isRoot) return kAccessDenied;
    if (action & kActionOpen) {
      actionTaken = 1;
      return OpenFile(name, openMode, handle);
    }
    if (action & kActionReplace) {
      actionTaken = 3;
      return CreateFile(name, static_cast<u8>(attr), handle);
    }
    return kFileExists;
  }
  if (!(action & kActionCreate)) return kFileNotFound;
  if (r.host.empty()) return kPathNotFound;
  // Create under the long spelling, then open it as a plain DOS file.
  u16 err;
  int fd = static_cast<int>(HostCall(r.drive, true, kPathNotFound, err, [&] {
    return static_cast<long>(open(r.host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  }));
  if (err) return err == kDiskFull ? static_cast<u16>(kAccessDenied) : err;
  if (fd >= 0) close(fd);
  NoteHostEntryAdded(r.hostDir, HostBaseName(r.host), false);
  if (attr & (kAttrReadOnly | kAttrHidden | kAttrSystem)) SetAttributes(name, static_cast<u8>(attr | kAttrArchive));
  actionTaken = 2;
  err = OpenFile(name, openMode, handle);
  // A read-only new file is still writable through the handle that made it.
  if (err == kAccessDenied && (attr & kAttrReadOnly)) {
    SetAttributes(name, static_cast<u8>(attr & ~kAttrReadOnly));
    err = OpenFile(name, openMode, handle);
    SetAttributes(name, static_cast<u8>(attr));
  }
  return err;
}

u16 LongMakeDir(const char* name) {
  if (!LongNamesOn(name)) return kLfnUnsupported;
  return MakeDirNamed(name, true);
}

u16 LongRenameFile(const char* oldName, const char* newName) {
  if (!LongNamesOn(newName)) return kLfnUnsupported;
  return RenameNamed(oldName, newName, true);
}

u16 LongRemoveDir(const char* name) {
  if (!LongNamesOn(name)) return kLfnUnsupported;
  return RemoveDir(name);
}

}  // namespace dos
