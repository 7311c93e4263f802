// Critical errors (what DOS reports through INT 24h): a host operation that
// fails the way a disk would (write protect, drive not ready, read or write
// fault, general failure) asks the installed handler what to do.
#pragma once
#include "dos/types.h"

namespace dos {

enum class CriticalAnswer : u8 {
  kIgnore = 0,  // pretend the operation succeeded
  kRetry = 1,   // try the operation again
  kAbort = 2,   // end the program (exit actions run)
  kFail = 3,    // return the error to the caller
};

// drive: 0 = A; errorCode: the DOS error (19 write protect, 21 not ready,
// 29 write fault, 30 read fault, 31 general failure); isWrite: the failed
// operation was a write.
using CriticalErrorHandler = CriticalAnswer (*)(u8 drive, u16 errorCode, bool isWrite);

// Installs a handler (nullptr: every critical error fails); returns the
// previous one.
CriticalErrorHandler SetCriticalErrorHandler(CriticalErrorHandler handler);

// Exit code of a program ended by the answer "abort".
constexpr u8 kCriticalAbortExitCode = 0x53;

// True for a host errno that DOS would report as a critical error; code gets
// the DOS error.
bool IsCriticalErrno(int err, bool isWrite, u16& code);
// Asks the handler about a critical error. Returns the answer, never kAbort
// (abort ends the program here).
CriticalAnswer RaiseCriticalError(u8 drive, u16 code, bool isWrite);

}  // namespace dos
