#include "vex/state.h"

#include <cstring>

namespace vex {

std::uint16_t ErrorCode = 0;
bool DamageFound = false;
bool OutputFailed = false;
char CriticalDrive = 0;
bool NotExtracting = false;
bool OutputNotConsole = false;
char DestinationDir[kPathSize] = {};
bool AlwaysNextVolume = false;
bool AlwaysOverwrite = false;
bool AlwaysUsePassword = false;
bool StripPaths = false;
bool LongNames = false;
char OutputPath[kPathSize] = {};
std::uint8_t* IoBuffer = nullptr;

std::uint16_t RunExitCode() {
  if (OutputFailed && ErrorCode < kExitWriteError) return kExitWriteError;
  return DamageFound && ErrorCode < kExitDamaged ? std::uint16_t(kExitDamaged) : ErrorCode;
}

void CopyText(char* dst, const char* src, int size) {
  int n = 0;
  while (n < size - 1 && src[n]) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = 0;
}

void AppendText(char* dst, const char* src, int size) {
  int n = static_cast<int>(std::strlen(dst));
  if (n < size) CopyText(dst + n, src, size - n);
}

void UpperAscii(char* text) {
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

}  // namespace vex
