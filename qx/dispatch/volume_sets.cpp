#include "qx/dispatch/volume_sets.h"

#include <set>
#include <string>
#include <string_view>

#include "common/long_names.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/files.h"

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

// What a cabinet's header says of its set: the set ID and the names of the
// cabinets before and after it (empty where it names none, or names no
// plain file name of its folder).
struct CabinetLinks {
  std::uint16_t setId = 0;
  std::string previous, next;
};

std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The header fields up to the optional reserve sizes; then the names: each
// of the previous and the next cabinet as its file name and its disk name,
// NUL-ended, at most 255 characters.
constexpr dos::u32 kFixedHeader = 36, kReserveSizes = 4, kNameMax = 255, kNamesMax = 4 * (kNameMax + 1);
constexpr std::uint16_t kHasPrevious = 0x0001, kHasNext = 0x0002, kHasReserve = 0x0004;

// The NUL-ended text at pos of the names read; false when it is cut short
// or too long.
bool TakeName(const unsigned char* names, dos::u32 size, dos::u32& pos, std::string& out) {
  for (dos::u32 end = pos; end < size && end - pos <= kNameMax; ++end) {
    if (names[end] != 0) continue;
    out.assign(reinterpret_cast<const char*>(names + pos), end - pos);
    pos = end + 1;
    return true;
  }
  return false;
}

// A neighbour's name is a file of the same folder: no path, no drive, no
// wildcard or control character.
std::string PlainName(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?') return std::string();
  return name;
}

// Reads the set fields of the cabinet name: two small reads, the fixed
// header and the names after its reserve area. False for a file that is no
// cabinet, a device, or a header cut short or damaged.
bool ReadCabinetLinks(const ShortString& name, CabinetLinks& links) {
  dos::u16 handle = 0;
  if (dos::OpenFile(name.CStr().c_str(), dos::kOpenRead | dos::kOpenNoInherit, handle) != dos::kOk) return false;
  unsigned char head[kFixedHeader + kReserveSizes];
  unsigned char names[kNamesMax];
  dos::u32 done = 0, got = 0;
  dos::u16 info = 0;
  // A device (CON, AUX ...) is not read: it could wait for input.
  bool ok = dos::GetDeviceInfo(handle, info) == dos::kOk && (info & 0x80) == 0 &&
            dos::ReadFileAt(handle, 0, head, sizeof head, done) == dos::kOk && done >= kFixedHeader &&
            std::string_view(reinterpret_cast<const char*>(head), 4) == "MSCF";
  std::uint16_t flags = 0;
  if (ok) {
    flags = Le16(head + 30);
    links.setId = Le16(head + 32);
    dos::u32 namesAt = kFixedHeader;
    if (flags & kHasReserve) {
      ok = done >= kFixedHeader + kReserveSizes;
      namesAt += kReserveSizes + Le16(head + kFixedHeader);
    }
    if (ok && (flags & (kHasPrevious | kHasNext)))
      ok = dos::ReadFileAt(handle, namesAt, names, sizeof names, got) == dos::kOk;
  }
  dos::CloseFile(handle);
  if (!ok) return false;
  dos::u32 pos = 0;
  std::string disk;
  links.previous.clear();
  links.next.clear();
  if ((flags & kHasPrevious) && !(TakeName(names, got, pos, links.previous) && TakeName(names, got, pos, disk)))
    return false;
  if ((flags & kHasNext) && !(TakeName(names, got, pos, links.next) && TakeName(names, got, pos, disk))) return false;
  links.previous = PlainName(links.previous);
  links.next = PlainName(links.next);
  return true;
}

// The neighbour of cabinet (with its links) that the header names, when it
// is a cabinet of the set beside it; empty otherwise. seen holds the
// cabinets met so far (upper-case names): one met again ends the walk.
ShortString CabinetNeighbour(const ShortString& cabinet, const std::string& neighbourName, std::uint16_t setId,
                             std::set<std::string>& seen, CabinetLinks& links, bool& looped) {
  looped = false;
  if (neighbourName.empty()) return ShortString(79);
  const ShortString neighbour = ExistingBeside(cabinet, ShortString(neighbourName, 255));
  if (neighbour.Empty() || !ReadCabinetLinks(neighbour, links) || links.setId != setId) return ShortString(79);
  looped = !seen.insert(UpperText(neighbour).Str()).second;
  return looped ? ShortString(79) : neighbour;
}

ShortString FirstCabinetOf(const ShortString& cabinet) {
  CabinetLinks links;
  if (!ReadCabinetLinks(cabinet, links)) return ShortString(79);
  const std::uint16_t setId = links.setId;
  std::set<std::string> seen{UpperText(cabinet).Str()};
  ShortString first(79);
  for (int n = 0; n < kMaxVolumes; ++n) {
    bool looped = false;
    const ShortString before =
        CabinetNeighbour(first.Empty() ? cabinet : first, links.previous, setId, seen, links, looped);
    // Round in a loop there is no first cabinet: this one stands for it.
    if (looped) return ShortString(79);
    if (before.Empty()) break;
    first = before;
  }
  return first;
}

std::vector<ShortString> NextCabinetsOf(const ShortString& firstCabinet) {
  std::vector<ShortString> cabinets;
  CabinetLinks links;
  if (!ReadCabinetLinks(firstCabinet, links)) return cabinets;
  const std::uint16_t setId = links.setId;
  std::set<std::string> seen{UpperText(firstCabinet).Str()};
  while (static_cast<int>(cabinets.size()) < kMaxVolumes) {
    bool looped = false;
    const ShortString after =
        CabinetNeighbour(cabinets.empty() ? firstCabinet : cabinets.back(), links.next, setId, seen, links, looped);
    if (after.Empty()) break;
    cabinets.push_back(after);
  }
  return cabinets;
}

}  // namespace

bool NamedAsCabinet(const ShortString& archiveName) { return UpperText(ExtOf(archiveName)) == ".CAB"; }

ShortString FirstVolumeOf(const ShortString& archiveName, std::uint8_t typeCode) {
  if (typeCode == kTypeCab || (typeCode == kTypeUnknown && NamedAsCabinet(archiveName)))
    return FirstCabinetOf(archiveName);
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

std::vector<ShortString> ContinuationVolumesOf(const ShortString& firstVolume, std::uint8_t typeCode) {
  if (typeCode == kTypeCab || (typeCode == kTypeUnknown && NamedAsCabinet(firstVolume)))
    return NextCabinetsOf(firstVolume);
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
