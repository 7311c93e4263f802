// Run-wide state of DEVEX: one instance that lives for the whole run.
#pragma once
#include <cstdint>

namespace vex {

constexpr int kPathSize = 260;

// Exit codes (value of ErrorCode at the end of the run).
enum ExitCodes : std::uint16_t {
  kExitOk = 0,
  kExitNoMemory = 1,
  kExitDamaged = 2,  // a CRC error or a broken archive, and nothing higher
  kExitVolumeRefused = 3,
  kExitVolumeMissing = 5,
  kExitReadError = 6,
  kExitWriteError = 7,
  kExitUsage = 8,
  kExitFatal = 10,  // overwrite of the archive, unknown method, critical error
  kExitCancel = 255,
};

extern std::uint16_t ErrorCode;
// Set when a file failed its CRC check or the archive was found damaged (a
// wrong header CRC, a header or file data cut short). It stops nothing: every
// file is still tried, and the run ends with kExitDamaged unless ErrorCode
// says more.
extern bool DamageFound;
// Set when a file or directory of the archive could not be created (or an
// existing one in its way not removed). It stops nothing either: the other
// files are still extracted, and the run ends with kExitWriteError unless
// ErrorCode says more.
extern bool OutputFailed;
// The exit code of the run: ErrorCode, or kExitWriteError / kExitDamaged
// when that is higher.
std::uint16_t RunExitCode();
extern char CriticalDrive;     // 0 or 'A' + drive of the last INT 24h error
extern bool NotExtracting;     // commands L, V and T
extern bool OutputNotConsole;  // standard output is redirected
extern char DestinationDir[kPathSize];

extern bool AlwaysNextVolume;
extern bool AlwaysOverwrite;
extern bool AlwaysUsePassword;

extern bool StripPaths;
extern bool LongNames;
extern char OutputPath[kPathSize];

// The 32 KB input/output buffer reserved at start-up.
constexpr std::uint32_t kIoBufferSize = 32768;
extern std::uint8_t* IoBuffer;

// Bounded copy of a zero-terminated text (always terminates).
void CopyText(char* dst, const char* src, int size);
// Appends src to the zero-terminated text in dst (size is dst's capacity).
void AppendText(char* dst, const char* src, int size);
// Upper-cases a to z in place.
void UpperAscii(char* text);

}  // namespace vex
