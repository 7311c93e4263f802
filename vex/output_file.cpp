#include "vex/output_file.h"

#include <cstdio>
#include <cstring>

#include "dos/types.h"
#include "vex/console.h"
#include "vex/fslayer.h"
#include "vex/messages.h"

namespace vex {

namespace {

constexpr int kTempTries = 1000;

}  // namespace

std::uint16_t OpenOutput(bool replacing, OutputFile& out) {
  out.replacing = replacing;
  out.temp[0] = 0;
  if (!replacing) return CreateFile(OutputPath, out.handle);
  // DEVEX000.$$$ ... DEVEX999.$$$ in the directory of OutputPath, the first
  // that is free.
  const char* slash = std::strrchr(OutputPath, '\\');
  const std::size_t dirLength = slash ? static_cast<std::size_t>(slash - OutputPath) + 1 : 0;
  if (dirLength + 13 > sizeof out.temp) return dos::kPathNotFound;
  std::uint16_t err = dos::kFileExists;
  for (int n = 0; n < kTempTries && err == dos::kFileExists; ++n) {
    std::memcpy(out.temp, OutputPath, dirLength);
    std::snprintf(out.temp + dirLength, sizeof out.temp - dirLength, "DEVEX%03d.$$$", n);
    err = CreateNewFile(out.temp, out.handle);
  }
  if (err != 0) out.temp[0] = 0;
  return err;
}

bool FinishOutput(const OutputFile& out, bool keep) {
  const char* written = out.replacing ? out.temp : OutputPath;
  if (!keep) {
    DeleteFile(written);
    return false;
  }
  if (!out.replacing) return true;
  if (DeleteFile(OutputPath) != 0) {
    Write(kMsgCouldNotDelete);
    OutputFailed = true;
    DeleteFile(out.temp);
    return false;
  }
  if (RenameFile(out.temp, OutputPath) != 0) {
    // The old file is gone; the new data stays under the temporary name.
    Print(kMsgCouldNotCreateFile, OutputPath);
    OutputFailed = true;
    return false;
  }
  return true;
}

}  // namespace vex
