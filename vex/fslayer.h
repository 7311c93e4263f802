// File-system layer: every name DEVEX opens, creates or removes goes through
// here. With LongNames on, names are handed to DOS in their short form and
// created under their long form first; otherwise they go to DOS unchanged.
#pragma once
#include <cstdint>

namespace vex {

void DecideLongNames(char driveLetter);
bool Exists(const char* path);
// DOS error code (0 = success).
std::uint16_t OpenRead(const char* path, std::uint16_t& handle);
std::uint16_t CreateFile(const char* path, std::uint16_t& handle);
// Creates a file only when the name is free (kFileExists otherwise).
std::uint16_t CreateNewFile(const char* path, std::uint16_t& handle);
// Renames a file within its drive; an existing newPath is not replaced.
std::uint16_t RenameFile(const char* oldPath, const char* newPath);
std::uint16_t MakeDirectory(const char* path);
std::uint16_t RemoveDirectory(const char* path);
std::uint16_t DeleteFile(const char* path);
std::uint16_t GetAttributes(const char* path, std::uint8_t& attributes);
std::uint16_t SetAttributes(const char* path, std::uint8_t attributes);
// True when the name is a host symbolic link (DOS itself has none; a link
// in the destination would carry output elsewhere).
bool IsLink(const char* path);
// Current directory of the current drive as "X:\..." (long form with LongNames).
void WorkingDirectory(char* buffer, int size);
// True when both names lead to the same file (one file under two names).
bool SameFile(const char* a, const char* b);

}  // namespace vex
