// Resolution of DOS names to host paths (internal to the layer).
#pragma once
#include <string>
#include <vector>
#include "dos/names/names.h"
#include "dos/types.h"

namespace dos {

enum class DeviceKind { kNone, kNul, kCon, kPrn, kAux };

// A DOS name split into drive and absolute components (raw CP437 bytes),
// with the current directory applied and "." / ".." resolved.
struct DosPath {
  u8 drive = 0;
  std::vector<std::string> parts;
};

// Splits a DOS name. kInvalidDrive for an unmapped drive, kPathNotFound for
// an empty name.
u16 SplitDosPath(const char* name, DosPath& out);

// The result of resolving a DOS name whose directory exists.
struct Resolved {
  u8 drive = 0;
  std::string hostDir;  // host directory holding the last component
  std::string host;     // host path of the entry (existing or to create)
  std::string last;     // the last component as given (CP437)
  bool isRoot = false;  // the name is the drive's root directory
  bool exists = false;
  bool isDir = false;
  bool isRegular = false;  // a regular file, as its directory's listing says
  std::string dosLast;     // DOS name of the existing entry
  DeviceKind device = DeviceKind::kNone;
  std::vector<std::string> dosParts;  // DOS names of the directory components
                                      // (only when asked for)
};

struct ResolveOptions {
  bool longNames = false;  // a new last component keeps its long spelling
                           // instead of being cut to 8.3
  bool dosParts = false;   // fill Resolved::dosParts
};

// Resolves every component but the last as a directory (kPathNotFound when
// one is missing), then looks up the last one. Device names are recognised in
// any existing directory.
u16 ResolveDos(const char* name, Resolved& out, ResolveOptions options = {});

// The host name a new entry gets through the plain (8.3) services: cut to
// 8.3 in lower case, or its whole spelling where the drive has long names;
// "" when DOS does not allow the name. dosName gets the 8.3 name when it was
// cut.
std::string NewHostNameShort(const std::string& last, bool driveHasLongNames, std::string* dosName);
// The host path a DOS name has, or the one that making it level by level
// through the plain services would give (planned names included).
u16 HostPathOfNewName(const char* name, u8& drive, std::string& host);

// Resolves a component list of drive to a host directory. A directory path
// once resolved is remembered: later names in it (the files of one search)
// cost no host call for their directories, whatever the depth.
u16 ResolveDirParts(u8 drive, const std::vector<std::string>& parts, std::string& host,
                    std::vector<std::string>* dosParts);
// Forgets the remembered directory paths (a directory was removed or
// renamed, or the drives changed).
void ForgetResolvedDirs();

// Device named by a last component ("NUL", "nul.txt", "CON" ...).
DeviceKind DeviceOfName(const std::string& component);

// The components of a path separated by sep, empty ones left out.
std::vector<std::string> SplitParts(const std::string& path, char sep);
// DOS directory components joined by "\" ("TMP\NEW").
std::string JoinDos(const std::vector<std::string>& parts);

// True if the component holds "*" or "?".
bool HasWildcards(const std::string& component);

// Host form of the current drive's current directory ("" when it has none):
// the working directory of a child.
std::string HostCurrentDir();

// DOS error code of a host errno.
u16 DosErrorOfErrno(int err, u16 notFound = kFileNotFound);

}  // namespace dos
