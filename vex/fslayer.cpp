// File-system layer over the DOS file services and, where the destination
// drive offers them, the DOS long-name services.
#include "vex/fslayer.h"

#include <string>

#include "dos/files/files.h"
#include "dos/files/host_links.h"
#include "dos/files/long_files.h"
#include "dos/files/same_file.h"
#include "dos/names/drives.h"
#include "dos/names/longnames.h"
#include "vex/paths.h"
#include "vex/state.h"

namespace vex {

namespace {

// With long names: the short form of an existing name; a name whose path
// does not exist becomes empty; a missing last component stays as it is.
std::string ShortForm(const char* path) {
  if (HasWildcards(path)) return path;
  std::string out;
  std::uint16_t err = dos::GetShortPathName(path, out);
  if (err == 0) return out;
  if (err == dos::kPathNotFound) return "";
  return path;
}

// Without long names DOS cuts every component to 8.3 when it parses a name;
// a name not found as given is looked up in that form.
std::string CutTo83(const char* path) {
  std::string out;
  std::string part;
  auto flush = [&]() {
    std::string::size_type dot = part.rfind('.');
    if (part == "." || part == ".." || dot == std::string::npos || dot == 0) {
      out += part.substr(0, dot == 0 ? part.size() : 8);
    } else {
      out += part.substr(0, dot < 8 ? dot : 8) + part.substr(dot, 4);
    }
    part.clear();
  };
  for (const char* p = path; *p; ++p) {
    if (*p == '\\' || *p == ':') {
      flush();
      out += *p;
    } else {
      part += *p;
    }
  }
  flush();
  return out;
}

bool NotFound(std::uint16_t err) { return err == dos::kFileNotFound || err == dos::kPathNotFound; }

// Runs a lookup on the name as DEVEX hands it to DOS.
template <typename Operation>
std::uint16_t OnName(const char* path, Operation op) {
  if (LongNames) {
    std::string s = ShortForm(path);
    return op(s.c_str());
  }
  std::uint16_t err = op(path);
  if (NotFound(err)) {
    std::string cut = CutTo83(path);
    if (cut != path) err = op(cut.c_str());
  }
  return err;
}

}  // namespace

void DecideLongNames(char driveLetter) {
  std::string shortDot;
  char root[4] = {driveLetter, ':', '\\', 0};
  if (root[0] >= 'a' && root[0] <= 'z') root[0] = static_cast<char>(root[0] - 32);
  dos::VolumeInfo info;
  LongNames = dos::GetShortPathName(".", shortDot) != dos::kLfnUnsupported &&
              dos::GetVolumeInformation(root, info) == 0 && (info.flags & dos::kVolumeLongNames);
}

bool Exists(const char* path) {
  if (!path[0]) return false;
  std::uint8_t attributes;
  return GetAttributes(path, attributes) == 0;
}

std::uint16_t OpenRead(const char* path, std::uint16_t& handle) {
  return OnName(path, [&](const char* n) {
    return n[0] ? dos::OpenFile(n, dos::kOpenRead, handle) : std::uint16_t(dos::kPathNotFound);
  });
}

std::uint16_t CreateFile(const char* path, std::uint16_t& handle) {
  if (LongNames) {
    std::uint16_t h, taken = 0;
    if (dos::LongOpenCreate(path, dos::kOpenRead, 0, dos::kActionCreate, h, taken) == 0) dos::CloseFile(h);
    std::string s = ShortForm(path);
    std::uint16_t err = s.empty() ? std::uint16_t(dos::kPathNotFound) : dos::CreateFile(s.c_str(), 0, handle);
    // A name made under its long form but not usable in its short one is
    // not left behind empty.
    if (err != 0 && taken == 2 && !s.empty()) dos::DeleteFile(s.c_str());
    return err;
  }
  return dos::CreateFile(path, 0, handle);
}

std::uint16_t CreateNewFile(const char* path, std::uint16_t& handle) {
  return OnName(
      path, [&](const char* n) { return n[0] ? dos::CreateNewFile(n, 0, handle) : std::uint16_t(dos::kPathNotFound); });
}

std::uint16_t RenameFile(const char* oldPath, const char* newPath) {
  return LongNames ? dos::LongRenameFile(oldPath, newPath) : dos::RenameFile(oldPath, newPath);
}

std::uint16_t MakeDirectory(const char* path) { return LongNames ? dos::LongMakeDir(path) : dos::MakeDir(path); }

std::uint16_t RemoveDirectory(const char* path) {
  return LongNames ? dos::LongRemoveDir(path) : OnName(path, [](const char* n) { return dos::RemoveDir(n); });
}

std::uint16_t DeleteFile(const char* path) {
  return OnName(path, [](const char* n) { return n[0] ? dos::DeleteFile(n) : std::uint16_t(dos::kFileNotFound); });
}

std::uint16_t GetAttributes(const char* path, std::uint8_t& attributes) {
  return OnName(path, [&](const char* n) {
    return n[0] ? dos::GetAttributes(n, attributes) : std::uint16_t(dos::kFileNotFound);
  });
}

std::uint16_t SetAttributes(const char* path, std::uint8_t attributes) {
  return OnName(path, [&](const char* n) {
    return n[0] ? dos::SetAttributes(n, attributes) : std::uint16_t(dos::kFileNotFound);
  });
}

void WorkingDirectory(char* buffer, int size) {
  std::string dir;
  if (LongNames) dos::LongGetCurrentDir(0, dir);
  else dos::GetCurrentDir(0, dir);
  char prefix[4] = {static_cast<char>('A' + dos::GetCurrentDrive()), ':', '\\', 0};
  CopyText(buffer, prefix, size);
  AppendText(buffer, dir.c_str(), size);
}

bool IsLink(const char* path) {
  // Not a link counts as not found, so that the name is also tried as DOS
  // would cut it.
  return OnName(path, [](const char* n) {
           return n[0] && dos::IsHostLink(n) ? std::uint16_t(0) : std::uint16_t(dos::kFileNotFound);
         }) == 0;
}

bool SameFile(const char* a, const char* b) { return dos::SameFile(a, b); }

}  // namespace vex
