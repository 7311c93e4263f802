// Whether files and directories exist, and how large a file is.
#include "common/current_dir.h"
#include "common/paths.h"
#include "dos/files/files.h"

bool FileExists(const ShortString& name) {
  const std::string z = name.CStr();
  // DOS does not expand wildcards when asked for attributes.
  if (z.empty() || z.find_first_of("*?") != std::string::npos) return false;
  dos::u8 attr = 0;
  if (dos::GetAttributes(z.c_str(), attr) != dos::kOk) return false;
  return (attr & (dos::kAttrDirectory | dos::kAttrVolume)) == 0;
}

bool DirExists(const ShortString& dir) {
  if (dir.Empty()) return true;
  const ShortString saved = GetDir();
  const bool ok = ChDir(StripTrailingBackslash(dir)) == dos::kOk;
  ChDir(saved);
  return ok;
}

std::int32_t FileSizeOf(const ShortString& name) {
  dos::u16 handle = 0;
  if (dos::OpenFile(name.CStr().c_str(), dos::kOpenRead, handle) != dos::kOk) return -1;
  dos::u32 size = 0;
  const dos::u16 err = dos::SeekFile(handle, 0, 2, size);
  dos::CloseFile(handle);
  if (err != dos::kOk) return -1;
  return static_cast<std::int32_t>(size);
}
