// File-system layer over the DOS file services.
#include "vex/fslayer.h"

#include <string>

#include "dos/drives.h"
#include "dos/files.h"
#include "dos/pc/profile.h"
#include "dos/same_file.h"
#include "vex/state.h"

namespace vex {

void DecideLongNames(char driveLetter) {
  char d = driveLetter >= 'a' && driveLetter <= 'z' ? static_cast<char>(driveLetter - 32) : driveLetter;
  LongNames = dos::pc::Profile().longNames && d >= 'A' && d <= 'Z' &&
              dos::DriveHasLongNames(static_cast<std::uint8_t>(d - 'A'));
}

bool Exists(const char* path) {
  if (!path[0]) return false;
  std::uint8_t attributes;
  return dos::GetAttributes(path, attributes) == 0;
}

std::uint16_t OpenRead(const char* path, std::uint16_t& handle) {
  return dos::OpenFile(path, dos::kOpenRead, handle);
}

std::uint16_t CreateFile(const char* path, std::uint16_t& handle) {
  return dos::CreateFile(path, 0, handle);
}

std::uint16_t MakeDirectory(const char* path) { return dos::MakeDir(path); }
std::uint16_t RemoveDirectory(const char* path) { return dos::RemoveDir(path); }
std::uint16_t DeleteFile(const char* path) { return dos::DeleteFile(path); }

std::uint16_t GetAttributes(const char* path, std::uint8_t& attributes) {
  return dos::GetAttributes(path, attributes);
}

std::uint16_t SetAttributes(const char* path, std::uint8_t attributes) {
  return dos::SetAttributes(path, attributes);
}

void WorkingDirectory(char* buffer, int size) {
  std::string dir;
  dos::GetCurrentDir(0, dir);
  char prefix[4] = {static_cast<char>('A' + dos::GetCurrentDrive()), ':', '\\', 0};
  CopyText(buffer, prefix, size);
  AppendText(buffer, dir.c_str(), size);
}

bool SameFile(const char* a, const char* b) { return dos::SameFile(a, b); }

}  // namespace vex
