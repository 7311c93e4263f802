#include "qx/dispatch/volume_sets.h"

#include <string>

#include "common/long_names.h"
#include "common/paths.h"
#include "common/strings.h"

namespace {

constexpr int kMaxVolumes = 999;

// The family of a set by the first volume's extension and the letter of its
// continuation volumes' extensions (NAME.A01, NAME.R00 ...); the first
// continuation number.
struct Family {
  const char* firstExt;
  char letter;
  int firstNumber;
};
constexpr Family kFamilies[] = {{"ARJ", 'A', 1}, {"RAR", 'R', 0}, {"VEX", 'V', 0}, {"ZIP", 'Z', 1}};

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The directory part of a name, up to its last "\" or ":".
ShortString DirPart(const ShortString& path) {
  const int end = std::max(LastCharPos('\\', path), LastCharPos(':', path));
  return ShortString(CopyText(path, 1, end), 79);
}

// dir and name joined; the name alone for an empty dir.
ShortString JoinPathOrName(const ShortString& dir, const ShortString& name) {
  if (dir.Empty() || dir.Last() == ':') return ShortString(dir + name, 255);
  return JoinPath(dir, name);
}

// The DOS name of an existing file longName beside path; empty when there
// is none.
ShortString ExistingBeside(const ShortString& path, const ShortString& longName) {
  const ShortString dir = DirPart(path);
  const ShortString name(JoinPathOrName(dir, DosNameForNew(dir, longName)), 79);
  return FileExists(name) ? name : ShortString(79);
}

// "NAME.part3.rar": the text before the number, the number and its width;
// false for other names.
bool SplitPartName(const std::string& name, std::string& stem, int& number, int& width) {
  const std::string upper = UpperText(ShortString(name, 255)).Str();
  if (upper.size() < 10 || upper.compare(upper.size() - 4, 4, ".RAR") != 0) return false;
  std::size_t end = upper.size() - 4, start = end;
  while (start > 0 && IsDigit(static_cast<std::uint8_t>(upper[start - 1]))) --start;
  if (start == end || end - start > 3 || start < 5 || upper.compare(start - 5, 5, ".PART") != 0) return false;
  stem = name.substr(0, start);
  number = std::stoi(upper.substr(start, end - start));
  width = static_cast<int>(end - start);
  return true;
}

std::string PartName(const std::string& stem, int number, int width, const std::string& ext) {
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return stem + digits + ext;
}

}  // namespace

ShortString FirstVolumeOf(const ShortString& archiveName) {
  const std::string longName = LongNameOf(archiveName).Str();
  std::string stem;
  int number = 0, width = 0;
  if (SplitPartName(longName, stem, number, width)) {
    if (number < 2) return ShortString(79);
    return ExistingBeside(archiveName,
                          ShortString(PartName(stem, 1, width, longName.substr(longName.size() - 4)), 255));
  }
  const std::size_t dot = longName.rfind('.');
  if (dot == std::string::npos || longName.size() - dot != 4) return ShortString(79);
  const std::uint8_t letter = UpCase437(static_cast<std::uint8_t>(longName[dot + 1]));
  if (!IsDigit(static_cast<std::uint8_t>(longName[dot + 2])) || !IsDigit(static_cast<std::uint8_t>(longName[dot + 3])))
    return ShortString(79);
  const int n = (longName[dot + 2] - '0') * 10 + (longName[dot + 3] - '0');
  for (const Family& f : kFamilies) {
    if (letter != static_cast<std::uint8_t>(f.letter) || n < f.firstNumber) continue;
    return ExistingBeside(archiveName, ShortString(longName.substr(0, dot + 1) + f.firstExt, 255));
  }
  return ShortString(79);
}

std::vector<ShortString> ContinuationVolumesOf(const ShortString& firstVolume) {
  std::vector<ShortString> volumes;
  const std::string longName = LongNameOf(firstVolume).Str();
  std::string stem;
  int number = 0, width = 0;
  if (SplitPartName(longName, stem, number, width)) {
    if (number != 1) return volumes;
    for (int n = 2; n <= kMaxVolumes; ++n) {
      const ShortString next =
          ExistingBeside(firstVolume, ShortString(PartName(stem, n, width, longName.substr(longName.size() - 4)), 255));
      if (next.Empty()) break;
      volumes.push_back(next);
    }
    return volumes;
  }
  const std::size_t dot = longName.rfind('.');
  if (dot == std::string::npos) return volumes;
  const std::string ext = UpperText(ShortString(longName.substr(dot + 1), 255)).Str();
  for (const Family& f : kFamilies) {
    if (ext != f.firstExt) continue;
    for (int n = f.firstNumber; n <= 99; ++n) {
      const std::string digits = std::to_string(100 + n).substr(1);
      const ShortString next =
          ExistingBeside(firstVolume, ShortString(longName.substr(0, dot + 1) + f.letter + digits, 255));
      if (next.Empty()) break;
      volumes.push_back(next);
    }
  }
  return volumes;
}
