// Critical errors: the installed handler, the host errors that count as
// critical, and the answer "abort" ending the program.
#include "dos/files/critical.h"

#include <cerrno>

#include "dos/files/terminate.h"

namespace dos {
namespace {
CriticalErrorHandler g_handler = nullptr;
}

CriticalErrorHandler SetCriticalErrorHandler(CriticalErrorHandler handler) {
  CriticalErrorHandler old = g_handler;
  g_handler = handler;
  return old;
}

bool IsCriticalErrno(int err, bool isWrite, u16& code) {
  switch (err) {
    case EROFS: code = kWriteProtect; return true;
    case ENXIO:
    case ENOMEDIUM: code = kNotReady; return true;
    case EIO: code = isWrite ? kWriteFault : kReadFault; return true;
    default: return false;
  }
}

CriticalAnswer RaiseCriticalError(u8 drive, u16 code, bool isWrite) {
  if (!g_handler) return CriticalAnswer::kFail;
  CriticalAnswer a = g_handler(drive, code, isWrite);
  if (a == CriticalAnswer::kAbort) Terminate(kCriticalAbortExitCode);
  return a;
}

}  // namespace dos
