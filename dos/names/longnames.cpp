// Long-name services on names: short and long forms of a path, names
// planned before they exist, volume information, long current directories.
#include "dos/names/longnames.h"

#include "dos/names/aliases.h"
#include "dos/names/drive_table.h"
#include "dos/names/drives.h"
#include "dos/names/names.h"
#include "dos/names/planned_names.h"
#include "dos/names/resolve.h"
#include "dos/names/state.h"
#include "dos/text/cp437.h"

namespace dos {
namespace {

u8 DriveOfName(const char* name) {
  if (name && name[0] && name[1] == ':') return static_cast<u8>(Cp437Upper(static_cast<u8>(name[0])) - 'A');
  return GetCurrentDrive();
}

// Short and long forms of every component of an existing path.
u16 BothForms(const char* path, u8& drive, std::string& shortForm, std::string& longForm) {
  DosPath p;
  if (u16 err = SplitDosPath(path, p)) return err;
  drive = p.drive;
  std::string host = Drive(p.drive).hostRoot;
  shortForm.clear();
  longForm.clear();
  for (size_t i = 0; i < p.parts.size(); ++i) {
    bool last = i + 1 == p.parts.size();
    u16 missing = last ? kFileNotFound : kPathNotFound;
    if (HasWildcards(p.parts[i])) return missing;
    auto listing = ListHostDir(host);
    if (!listing) return kPathNotFound;
    const HostEntry* e = FindEntry(*listing, p.parts[i]);
    if (!e || (!last && !e->isDir)) return missing;
    std::string cp;
    std::string longName = Utf8ToCp437(e->host, cp) ? cp : e->dos;
    shortForm += (i ? "\\" : "") + e->dos;
    longForm += (i ? "\\" : "") + longName;
    host = JoinHost(host, e->host);
  }
  return kOk;
}

std::string DrivePrefix(u8 drive) { return std::string(1, static_cast<char>('A' + drive)) + ":\\"; }

// The full short or long form of an existing name, with its drive.
u16 FullPathName(const char* path, bool longForm, std::string& out) {
  if (!LongNamesOn(path)) return kLfnUnsupported;
  u8 drive;
  std::string s, l;
  if (u16 err = BothForms(path, drive, s, l)) return err;
  out = DrivePrefix(drive) + (longForm ? l : s);
  return kOk;
}

}  // namespace

bool LongNamesOn(const char* name) {
  u8 d = DriveOfName(name);
  return d < 26 && DriveHasLongNames(d);
}

u16 GetShortPathName(const char* path, std::string& out) { return FullPathName(path, false, out); }

u16 GetLongPathName(const char* path, std::string& out) { return FullPathName(path, true, out); }

u16 PlanLongName(const char* dir, const char* longName, std::string& dosName, bool keepCase) {
  const char* where = dir && *dir ? dir : ".";
  if (!LongNamesOn(where)) return kLfnUnsupported;
  u8 drive;
  std::string hostDir;
  if (u16 err = HostPathOfNewName(where, drive, hostDir)) return err;
  std::string name = longName ? longName : "";
  size_t keep = name.find_last_not_of(" .");
  name.resize(keep == std::string::npos ? 0 : keep + 1);
  if (name.empty()) return kPathNotFound;
  for (char ch : name)
    if (static_cast<u8>(ch) < 0x20 || std::string_view("\"*/:<>?\\|").find(ch) != std::string_view::npos)
      return kPathNotFound;
  // An entry of that name (in any case) is the one a creation would meet.
  auto listing = ListHostDir(hostDir);
  if (listing) {
    if (const HostEntry* e = FindEntry(*listing, name)) {
      dosName = e->dos;
      return kOk;
    }
  }
  const std::string host = Cp437ToUtf8(name);
  const std::string upper = Cp437UpperText(name);
  if (IsValidShortName(upper)) {
    // An 8.3 name follows the DOS rule (lower case when it has no lower-case
    // letter) unless its spelling is to be kept as it is.
    dosName = upper;
    const std::string made = keepCase ? host : HostNameForNew(name);
    if (HostNameForNew(upper) != made) PlanHostName(hostDir, upper, made);
    return kOk;
  }
  // The alias the entry will get: the first level no entry holds, as the
  // listing gives the youngest entry.
  int level = 0;
  while (level + 1 < kAliasLevels && listing && listing->byDos.count(AliasOf(host, level, false))) ++level;
  dosName = AliasOf(host, level, false);
  PlanHostName(hostDir, dosName, host);
  // Made through its long name in capitals (as a DOS program passes it on)
  // it keeps its spelling too.
  PlanHostName(hostDir, upper, host);
  return kOk;
}

u16 GetVolumeInformation(const char* root, VolumeInfo& info) {
  u8 d = DriveOfName(root);
  if (d >= 26 || !DriveIsMapped(d)) return kInvalidDrive;
  if (!DriveHasLongNames(d)) return kLfnUnsupported;
  info.flags = kVolumeCasePreserved | kVolumeLongNames;
  info.maxNameLength = 255;
  info.maxPathLength = 260;
  info.fileSystem = "FAT";
  return kOk;
}

u16 LongChangeDir(const char* name) {
  if (!LongNamesOn(name)) return kLfnUnsupported;
  return ChangeDir(name);
}

u16 LongGetCurrentDir(u8 drive1, std::string& out) {
  u8 drive = drive1 == 0 ? GetCurrentDrive() : static_cast<u8>(drive1 - 1);
  if (!DriveIsMapped(drive)) return kInvalidDrive;
  if (!DriveHasLongNames(drive)) return kLfnUnsupported;
  std::string dir = State().CurrentDir(drive);
  std::string full = DrivePrefix(drive) + dir, s, l;
  u8 d;
  if (dir.empty()) {
    out.clear();
    return kOk;
  }
  if (u16 err = BothForms(full.c_str(), d, s, l)) return err;
  out = l;
  return kOk;
}

}  // namespace dos
