// DOS attributes of host entries: directory from the host, read-only from
// the owner write bit, hidden/system/archive in the extended attribute
// user.DOSATTRIB (dot-names count as hidden when it is absent).
#pragma once
#include <sys/stat.h>

#include <string>
#include "dos/types.h"

namespace dos {

// Attribute byte of a host entry; false if it does not exist.
bool HostAttributes(const std::string& hostPath, u8& attr);
// The same for an entry whose stat the caller already holds.
bool HostAttributes(const std::string& hostPath, const struct stat& st, u8& attr);
// Sets the attribute byte (read-only, hidden, system, archive) of a host
// entry; returns a DOS error code.
u16 SetHostAttributes(const std::string& hostPath, u8 attr);

// Value of a user.DOSATTRIB blob, text form "0x20" or the binary form that
// follows it; false if unreadable.
bool ParseDosAttribBlob(const unsigned char* data, size_t size, u8& attr);

}  // namespace dos
