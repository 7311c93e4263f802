// Current drive and directory in the full form, on the dos/ drive services.
#include "common/current_dir.h"

#include <string>

#include "common/strings.h"
#include "dos/names/drives.h"

ShortString GetDir(std::uint8_t drive1) {
  const std::uint8_t drive = drive1 == 0 ? dos::GetCurrentDrive() : static_cast<std::uint8_t>(drive1 - 1);
  std::string dir;
  if (dos::GetCurrentDir(static_cast<std::uint8_t>(drive + 1), dir) != dos::kOk) return ShortString(255);
  ShortString r(255);
  AppendChar(r, static_cast<std::uint8_t>('A' + drive));
  AppendChar(r, ':');
  AppendChar(r, '\\');
  AppendText(r, ShortString(dir));
  return r;
}

std::uint16_t ChDir(const ShortString& path) {
  if (path.Empty()) return dos::kPathNotFound;
  if (path.Length() >= 2 && path[2] == ':') {
    const std::uint8_t letter = UpCase437(path[1]);
    if (letter < 'A' || letter > 'Z') return dos::kInvalidDrive;
    const std::uint8_t before = dos::GetCurrentDrive();
    if (dos::SetCurrentDrive(static_cast<std::uint8_t>(letter - 'A')) != dos::kOk) return dos::kInvalidDrive;
    if (path.Length() == 2) return dos::kOk;
    const std::uint16_t err = dos::ChangeDir(path.CStr().c_str());
    if (err != dos::kOk) dos::SetCurrentDrive(before);
    return err;
  }
  return dos::ChangeDir(path.CStr().c_str());
}
