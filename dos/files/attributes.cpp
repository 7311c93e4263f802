// Attribute bytes of host entries: read-only from the permissions, hidden,
// system and archive from user.DOSATTRIB (text and binary forms).
#include "dos/files/attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>

#include "dos/files/host_call.h"

namespace dos {
namespace {

const char kXattrName[] = "user.DOSATTRIB";
const u8 kStoredBits = kAttrHidden | kAttrSystem | kAttrArchive;

u16 Le16(const unsigned char* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
u32 Le32(const unsigned char* p) {
  return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
         (static_cast<u32>(p[3]) << 24);
}

// What an entry shows without a stored value: files carry the archive bit,
// names starting with "." are hidden.
u8 DefaultBits(const std::string& hostPath, bool isDir) {
  u8 attr = isDir ? 0 : kAttrArchive;
  if (HostBaseName(hostPath)[0] == '.') attr |= kAttrHidden;
  return attr;
}

bool ReadStoredBits(const std::string& hostPath, u8& bits) {
  unsigned char buf[256];
  ssize_t n = getxattr(hostPath.c_str(), kXattrName, buf, sizeof buf);
  if (n <= 0) return false;
  return ParseDosAttribBlob(buf, static_cast<size_t>(n), bits);
}

}  // namespace

bool ParseDosAttribBlob(const unsigned char* data, size_t size, u8& attr) {
  // Text part: "0x" and hex digits, optionally NUL-terminated.
  size_t i = 0;
  bool haveText = false;
  u32 value = 0;
  if (size >= 3 && data[0] == '0' && (data[1] == 'x' || data[1] == 'X')) {
    i = 2;
    while (i < size && data[i] != 0) {
      unsigned char c = data[i];
      int digit = (c >= '0' && c <= '9')   ? c - '0'
                  : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                           : -1;
      if (digit < 0) break;
      value = (value << 4) | static_cast<u32>(digit);
      haveText = true;
      ++i;
    }
    if (!haveText) return false;
    if (i < size && data[i] == 0) ++i;
  } else if (size >= 1 && data[0] == 0) {
    i = 1;  // empty text part before a binary body
  }
  // Binary body: version word, level word, then per level the attribute
  // word (level 1 first, levels 2 to 5 after a flags word).
  if (i + 4 <= size) {
    u16 version = Le16(data + i);
    u16 level = Le16(data + i + 2);
    const unsigned char* body = data + i + 4;
    size_t left = size - i - 4;
    if (version == level && version >= 1 && version <= 5) {
      size_t offset = version == 1 ? 0 : 4;
      if (left >= offset + 4) {
        attr = static_cast<u8>(Le32(body + offset));
        return true;
      }
    }
  }
  if (!haveText) return false;
  attr = static_cast<u8>(value);
  return true;
}

bool HostAttributes(const std::string& hostPath, u8& attr) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0 && lstat(hostPath.c_str(), &st) != 0) return false;
  return HostAttributes(hostPath, st, attr);
}

bool HostAttributes(const std::string& hostPath, const struct stat& st, u8& attr) {
  bool isDir = S_ISDIR(st.st_mode);
  u8 bits;
  if (!ReadStoredBits(hostPath, bits)) bits = DefaultBits(hostPath, isDir);
  attr = bits & kStoredBits;
  if (isDir) attr |= kAttrDirectory;
  else if (!(st.st_mode & S_IWUSR)) attr |= kAttrReadOnly;
  return true;
}

u16 SetHostAttributes(const std::string& hostPath, u8 attr) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return kFileNotFound;
  bool isDir = S_ISDIR(st.st_mode);
  if (!isDir) {
    mode_t mode = st.st_mode & 07777;
    mode_t want = (attr & kAttrReadOnly) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (want != mode && chmod(hostPath.c_str(), want) != 0) return kAccessDenied;
  }
  u8 bits = attr & kStoredBits;
  u8 current;
  bool stored = ReadStoredBits(hostPath, current);
  if (!stored && bits == DefaultBits(hostPath, isDir)) return kOk;
  if (stored && (current & kStoredBits) == bits) return kOk;
  char text[8];
  int n = snprintf(text, sizeof text, "0x%x", bits);
  if (setxattr(hostPath.c_str(), kXattrName, text, static_cast<size_t>(n), 0) != 0) {
    // Without extended attributes the bits cannot be kept; DOS callers
    // cannot tell, so the call still succeeds.
    if (errno == ENOTSUP || errno == EOPNOTSUPP) return kOk;
    return kAccessDenied;
  }
  return kOk;
}

}  // namespace dos
