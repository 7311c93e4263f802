// Host calls of the file services (internal to the layer): critical-error
// handling around a call, and keeping cached listings in step.
#pragma once
#include <cerrno>
#include <string>

#include "dos/files/critical.h"
#include "dos/names/resolve.h"
#include "dos/types.h"

namespace dos {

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

// The name part of a host path.
std::string HostBaseName(const std::string& host);

enum class EntryKind { kFile, kDirectory };
inline EntryKind EntryKindOf(bool isDir) { return isDir ? EntryKind::kDirectory : EntryKind::kFile; }

// Keep the cached listing of dir in step with an entry the layer made or
// deleted; after a failure (or an ignored critical error) it is re-read.
void NoteAdded(const std::string& dir, const std::string& host, EntryKind kind, u16 err);
void NoteRemoved(const std::string& dir, const std::string& host, EntryKind kind, u16 err);

// Makes the directory name names (39h; 7139h with longNames, where a new
// name keeps its long spelling).
u16 MakeDirNamed(const char* name, bool longNames);
// Renames oldName to newName (56h; 7156h with longNames, where the new name
// keeps its long spelling).
u16 RenameNamed(const char* oldName, const char* newName, bool longNames);

}  // namespace dos
