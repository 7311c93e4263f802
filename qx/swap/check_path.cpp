// CheckPath: splits a path into drive, directory, name and extension, makes
// the directory canonical and reports what exists, as flag bits.
#include <string>

#include "common/strings.h"
#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/names/drives.h"
#include "dos/pc/breaks.h"
#include "qx/swap/swap.h"

namespace {

constexpr int kMaxDirLength = 66;
bool criticalSeen = false;

dos::pc::CriticalAction NoteCritical(const dos::pc::CriticalErrorInfo&) {
  criticalSeen = true;
  return dos::pc::kCriticalIgnore;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsBadNameChar(unsigned char c) {
  return c < 0x20 || std::string_view("+,;=[]|<>\"").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string Upper(std::string_view s) {
  std::string up(s);
  for (char& c : up) c = static_cast<char>(UpCase437(static_cast<std::uint8_t>(c)));
  return up;
}

// "." stays, ".." one step up, every further dot one more step.
std::string DotsAsDirectory(std::size_t dots) {
  if (dots == 1) return ".";
  std::string d = "..";
  for (std::size_t i = 2; i < dots; ++i) d += "\\..";
  return d;
}

// The work of CheckPath; criticalSeen is noted by the caller's handler.
std::int16_t Check(const std::string& input, std::uint16_t keepName, std::string& driveOut, std::string& dirOut,
                   std::string& nameOut, std::string& extOut) {
  std::size_t i = 0;
  while (i < input.size() && IsBlank(input[i])) ++i;
  std::string path = input.substr(i);
  std::int16_t flags = 0;

  dos::u8 drive = dos::GetCurrentDrive();
  if (path.size() >= 2 && path[1] == ':') {
    char letter = static_cast<char>(UpCase437(static_cast<std::uint8_t>(path[0])));
    if (letter < 'A' || letter > 0x60) return -4;
    drive = static_cast<dos::u8>(letter - 'A');
    flags |= kPathHasDrive;
    path = path.substr(2);
  }
  std::string driveText = std::string(1, static_cast<char>('A' + drive)) + ":";

  std::string current;
  if (dos::GetCurrentDir(static_cast<dos::u8>(drive + 1), current) != dos::kOk) return -1;

  std::size_t slash = path.find_last_of("\\/");
  std::string dirPart = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string namePart = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!namePart.empty() && namePart.find_first_not_of('.') == std::string::npos) {
    dirPart += DotsAsDirectory(namePart.size());
    namePart.clear();
  }
  if (static_cast<int>(dirPart.size()) > kMaxDirLength) return -5;
  for (char c : namePart)
    if (IsBadNameChar(static_cast<unsigned char>(c))) return -3;

  std::size_t dot = namePart.find('.');
  std::string base = Upper(namePart.substr(0, dot).substr(0, 8));
  std::string ext = dot == std::string::npos ? std::string() : Upper(namePart.substr(dot).substr(0, 4));
  if (!ext.empty()) flags |= kPathHasExtension;
  if (!base.empty()) flags |= kPathHasName;
  if ((base + ext).find_first_of("?*") != std::string::npos) flags |= kPathWildcards;

  std::string dir;
  if (!dirPart.empty()) {
    flags |= kPathHasDirectory;
    std::string target = dirPart;
    if (target.size() > 1 && (target.back() == '\\' || target.back() == '/')) target.pop_back();
    std::string canonical;
    if (dos::ChangeDir((driveText + target).c_str()) != dos::kOk) return -2;
    dos::GetCurrentDir(static_cast<dos::u8>(drive + 1), canonical);
    dos::ChangeDir((driveText + "\\" + current).c_str());
    dir = canonical.empty() ? "\\" : "\\" + canonical + "\\";
  } else {
    dir = current.empty() ? "\\" : "\\" + current + "\\";
  }

  if (!(flags & kPathWildcards)) {
    if (!base.empty() || !ext.empty()) {
      dos::FindData found;
      std::string full = driveText + dir + base + ext;
      if (dos::FindFirst(full.c_str(), dos::kAttrHidden | dos::kAttrSystem | dos::kAttrDirectory, found) == dos::kOk) {
        std::int16_t attrBits = static_cast<std::int16_t>((found.attr & 0x7F) << 8);
        if ((found.attr & dos::kAttrDirectory) && !(keepName & 1)) {
          dir += base + ext + "\\";
          base.clear();
          ext.clear();
          flags = static_cast<std::int16_t>((flags | kPathHasDirectory) & ~(kPathHasName | kPathHasExtension));
          flags |= attrBits;
        } else {
          flags |= kPathExists | attrBits;
        }
      }
    } else if (dir == "\\") {
      flags |= 0x1000;
    } else {
      dos::u8 attr;
      std::string d = driveText + dir.substr(0, dir.size() - 1);
      if (dos::GetAttributes(d.c_str(), attr) != dos::kOk) return -2;
      flags |= static_cast<std::int16_t>((attr & 0x7F) << 8);
    }
  }
  driveOut = driveText;
  dirOut = dir;
  nameOut = base;
  extOut = ext;
  return flags;
}

}  // namespace

std::int16_t CheckPath(const ShortString& path, std::uint16_t keepName, ShortString& drive, ShortString& dir,
                       ShortString& name, ShortString& ext, ShortString& full) {
  criticalSeen = false;
  dos::pc::CriticalHandler previous = dos::pc::SetCriticalHandler(NoteCritical);
  std::string d, di, n, e;
  std::int16_t flags = Check(path.Str(), keepName, d, di, n, e);
  dos::pc::SetCriticalHandler(previous);
  if (flags >= 0 && criticalSeen) flags = -6;
  if (flags < 0) {
    drive.Clear();
    dir.Clear();
    name.Clear();
    ext.Clear();
    full.Clear();
    return flags;
  }
  drive = d;
  dir = di;
  name = n;
  ext = e;
  full = d + di + n + e;
  return flags;
}
