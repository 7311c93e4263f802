// Directory searches (4Eh/4Fh): DOS patterns matched against DOS names and
// long names, the entries' data filled in.
#include "dos/files/find.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dos/files/attributes.h"
#include "dos/files/dostime.h"
#include "dos/files/search_dir.h"
#include "dos/names/drives.h"
#include "dos/names/names.h"
#include "dos/names/resolve.h"
#include "dos/names/state.h"
#include "dos/text/cp437.h"

namespace dos {

struct FindState {
  struct Item {
    std::string dos;
    std::string host;  // the host name in hostDir; for "." and ".." (whole) the host path
    bool isDir = false;
    bool hasLong = false;  // its host name is no 8.3 name (a long name)
    bool isRegular = false;
    bool whole = false;
  };
  std::vector<Item> items;
  size_t next = 0;
  u8 mask = 0;
  bool namesOnly = false;
  // What the pattern's directory resolved to, so that an entry just shown
  // opens without resolving its name again: the pattern's text up to its
  // last "\", "/" or ":", and what that text depended on.
  std::string dirText;
  std::string hostDir;
  u8 drive = 0;
  bool namedDrive = false;  // the text names its drive
  bool rooted = false;      // the text starts at the drive's root
  u8 currentDrive = 0;      // (when it does not)
  std::string currentDir;   // (when it does not start at the root)
  std::uint64_t generation = 0;
  std::string path;  // the host path of the entry looked at last
};

namespace {

// 11-character blank-padded form of a name or pattern; "*" fills the rest
// of its part with "?". "." and ".." stay literal.
void ToFcb(const char* name, char fcb[11]) {
  std::memset(fcb, ' ', 11);
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
    std::memcpy(fcb, name, std::strlen(name));
    return;
  }
  const char* p = name;
  for (int part = 0; part < 2; ++part) {
    int start = part == 0 ? 0 : 8, len = part == 0 ? 8 : 3;
    int i = 0;
    while (*p && *p != '.') {
      if (*p == '*') {
        while (i < len) fcb[start + i++] = '?';
      } else if (i < len) {
        fcb[start + i++] = static_cast<char>(Cp437Upper(static_cast<u8>(*p)));
      }
      ++p;
    }
    if (*p == '.') ++p;
    else break;
  }
}

bool FcbMatch(const char pattern[11], const char name[11]) {
  for (int k = 0; k < 11; ++k)
    if (pattern[k] != '?' && pattern[k] != name[k]) return false;
  return true;
}

bool NameMatches(const char pattern[11], const std::string& dos) {
  char fcb[11];
  ToFcb(dos.c_str(), fcb);
  return FcbMatch(pattern, fcb);
}

// A pattern that fits the 8.3 form (at most one dot, 8 and 3 characters).
bool IsShortPattern(const std::string& pattern) {
  size_t dot = pattern.find('.');
  if (dot == std::string::npos) return pattern.size() <= 8;
  return pattern.find('.', dot + 1) == std::string::npos && dot <= 8 && pattern.size() - dot - 1 <= 3;
}

// "*" any run of characters, "?" exactly one; both texts upper case.
bool GlobMatch(const std::string& pattern, const std::string& text) {
  size_t p = 0, t = 0, starP = std::string::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

void FillData(const std::string& dos, const struct stat& st, u8 attr, FindData& data) {
  data.attr = attr;
  HostTimeToDos(st.st_mtime, data.time, data.date);
  data.size = S_ISDIR(st.st_mode) ? 0 : (st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<u32>(st.st_size));
  std::memset(data.name, 0, sizeof data.name);
  std::memcpy(data.name, dos.data(), dos.size() < 12 ? dos.size() : 12);
}

}  // namespace

bool WildcardMatch(const char* pattern, const char* name) {
  char p[11], n[11];
  ToFcb(pattern, p);
  ToFcb(name, n);
  return FcbMatch(p, n);
}

u16 FindFirst(const char* pattern, u8 attrMask, FindData& data, bool namesOnly) {
  data.state.reset();
  // Directory part (up to the last "\", "/" or ":") and the name pattern.
  std::string raw = pattern ? pattern : "";
  size_t cut = raw.find_last_of("\\/:");
  std::string dirPart = cut == std::string::npos ? std::string() : raw.substr(0, cut + 1);
  std::string last = cut == std::string::npos ? raw : raw.substr(cut + 1);
  DosPath path;
  if (u16 err = SplitDosPath(dirPart.empty() ? "." : dirPart.c_str(), path))
    return err == kInvalidDrive ? static_cast<u16>(kPathNotFound) : err;
  std::string hostDir;
  if (ResolveDirParts(path.drive, path.parts, hostDir, nullptr)) return kPathNotFound;
  // Volume labels are never found.
  if (attrMask == kAttrVolume || last.empty()) return kNoMoreFiles;
  auto listing = ListHostDir(hostDir);
  if (!listing) return kPathNotFound;
  char fcb[11];
  ToFcb(last.c_str(), fcb);
  // A pattern of wildcards alone ("*.*") matches every 8.3 name.
  const bool everyName = std::count(fcb, fcb + 11, '?') == 11;
  auto state = std::make_shared<FindState>();
  state->mask = attrMask;
  state->namesOnly = namesOnly && (attrMask & (kAttrHidden | kAttrSystem)) == (kAttrHidden | kAttrSystem);
  // Only the entries that match are kept (the names cannot change during
  // the search), so a search for one name does not copy a large directory.
  if (HasWildcards(last)) state->items.reserve(listing->entries.size() + 2);
  if (!path.parts.empty()) {
    if (NameMatches(fcb, ".")) state->items.push_back({".", hostDir, true, false, false, true});
    size_t slash = hostDir.rfind('/');
    if (NameMatches(fcb, ".."))
      state->items.push_back({"..", slash == 0 ? "/" : hostDir.substr(0, slash), true, false, false, true});
  }
  bool cutLongNames = !DriveHasLongNames(path.drive);
  auto add = [&](const HostEntry& e) {
    state->items.push_back(
        {e.dos, e.host, e.isDir, !cutLongNames && !e.hostUpper.empty() && !IsValidShortName(e.hostUpper), e.isRegular});
  };
  if (last == "." || last == "..") {
    // only the directory entries above
  } else if (!HasWildcards(last)) {
    // A plain name finds the entry that opening it would open: its DOS
    // name, or its long host name in any case (never another entry's name
    // through the first 8 and 3 characters).
    const HostEntry* e = FindEntry(*listing, last, cutLongNames);
    if (e && !e->removed) add(*e);
  } else if (cutLongNames) {
    HoldSearchDir(hostDir);
    for (const HostEntry& e : listing->entries)
      if (!e.removed && (everyName || NameMatches(fcb, e.dos))) add(e);
  } else {
    // A pattern matches an entry when it matches the long name or the
    // alias, so "Holiday*.zip" and "*.jpeg" find long names. A pattern
    // longer than 8.3 ("REPORT2024*.ARJ") is never cut to 8.3, which would
    // select other entries.
    HoldSearchDir(hostDir);
    const bool shortPattern = IsShortPattern(last);
    const std::string upper = Cp437UpperText(last);
    for (const HostEntry& e : listing->entries) {
      if (e.removed) continue;
      const bool hasLong = !e.hostUpper.empty() && e.hostUpper != e.dos;
      if ((shortPattern ? everyName || NameMatches(fcb, e.dos) : GlobMatch(upper, e.dos)) ||
          (hasLong && GlobMatch(upper, e.hostUpper)))
        add(e);
    }
  }
  state->dirText = dirPart;
  state->hostDir = hostDir;
  state->drive = path.drive;
  state->namedDrive = dirPart.size() >= 2 && dirPart[1] == ':';
  const size_t rootAt = state->namedDrive ? 2 : 0;
  state->rooted = dirPart.size() > rootAt && (dirPart[rootAt] == '\\' || dirPart[rootAt] == '/');
  if (!state->namedDrive) state->currentDrive = State().CurrentDrive();
  if (!state->rooted) state->currentDir = State().CurrentDir(path.drive);
  state->generation = NameViewGeneration();
  data.state = state;
  return FindNext(data);
}

namespace {

// The search whose entry was shown last, and that entry.
struct Shown {
  std::shared_ptr<const FindState> state;
  size_t index = 0;
};

Shown& LastShown() {
  static auto* shown = new Shown;  // exit actions may still open files
  return *shown;
}

// The host path of an item, formed in s.path for an entry of the directory.
const std::string& HostPathOf(FindState& s, const FindState::Item& item) {
  if (item.whole) return item.host;
  s.path.assign(s.hostDir);
  if (!s.hostDir.empty() && s.hostDir.back() != '/') s.path.push_back('/');
  s.path.append(item.host);
  return s.path;
}

// Whether s.path is the host path of item.
bool PathIsOf(const FindState& s, const FindState::Item& item) {
  const size_t dir = s.hostDir.size() + (!s.hostDir.empty() && s.hostDir.back() != '/' ? 1 : 0);
  return !item.whole && s.path.size() == dir + item.host.size() &&
         s.path.compare(dir, item.host.size(), item.host) == 0 && s.path.compare(0, s.hostDir.size(), s.hostDir) == 0;
}

void NoteShown(const std::shared_ptr<FindState>& state, size_t index) {
  Shown& shown = LastShown();
  if (shown.state != state) shown.state = state;
  shown.index = index;
}

}  // namespace

bool FindShownEntry(const char* name, ShownEntry& out) {
  const Shown& shown = LastShown();
  const FindState* s = shown.state.get();
  if (!s || !name || shown.index >= s->items.size()) return false;
  const FindState::Item& item = s->items[shown.index];
  // The name must be the one the search's pattern gives the entry (with a
  // dot after a name without extension, which means the same).
  const size_t length = std::strlen(name), dirLength = s->dirText.size(), dosLength = item.dos.size();
  if (length < dirLength + dosLength || std::memcmp(name, s->dirText.data(), dirLength) != 0 ||
      std::memcmp(name + dirLength, item.dos.data(), dosLength) != 0)
    return false;
  const size_t rest = length - dirLength - dosLength;
  if (rest != 0 && !(rest == 1 && name[length - 1] == '.' && item.dos.find('.') == std::string::npos)) return false;
  // (Not "." and "..", which a name resolves otherwise, nor a device name.)
  const size_t dot = item.dos.find('.');
  if (dot == 0 || ((dot == std::string::npos ? dosLength : dot) == 3 && DeviceOfName(item.dos) != DeviceKind::kNone))
    return false;
  // Nothing the resolution depends on has moved since the search.
  if (s->generation != NameViewGeneration() || !PathIsOf(*s, item) || !IsConfirmedHostEntry(s->path)) return false;
  if (!s->namedDrive && State().CurrentDrive() != s->currentDrive) return false;
  if (!s->rooted && State().CurrentDir(s->drive) != s->currentDir) return false;
  out.search = shown.state;
  out.hostDir = &s->hostDir;
  out.host = &s->path;
  out.leafAt = s->path.size() - item.host.size();
  out.drive = s->drive;
  out.isDir = item.isDir;
  out.isRegular = item.isRegular;
  return true;
}

u16 FindNext(FindData& data) {
  FindState* s = data.state.get();
  if (!s) return kNoMoreFiles;
  const u8 hiddenKinds = kAttrHidden | kAttrSystem | kAttrDirectory;
  NoteConfirmedHostEntry(std::string());
  while (s->next < s->items.size()) {
    const FindState::Item& item = s->items[s->next++];
    data.longName.clear();
    if (item.hasLong && !Utf8ToCp437(item.host, data.longName)) data.longName.clear();
    if (s->namesOnly) {
      if (item.isDir && !(s->mask & kAttrDirectory)) continue;
      NoteConfirmedHostEntry(HostPathOf(*s, item));
      NoteShown(data.state, s->next - 1);
      data.attr = item.isDir ? kAttrDirectory : 0;
      data.time = data.date = 0;
      data.size = 0;
      std::memset(data.name, 0, sizeof data.name);
      std::memcpy(data.name, item.dos.data(), item.dos.size() < 12 ? item.dos.size() : 12);
      return kOk;
    }
    const std::string& host = HostPathOf(*s, item);
    struct stat st;
    if (stat(host.c_str(), &st) != 0 && lstat(host.c_str(), &st) != 0) continue;
    NoteConfirmedHostEntry(host);
    NoteShown(data.state, s->next - 1);
    u8 attr;
    if (item.dos == "." || item.dos == "..") attr = kAttrDirectory;
    else if (!HostAttributes(host, st, attr)) continue;
    if (attr & hiddenKinds & ~s->mask) continue;
    FillData(item.dos, st, attr, data);
    return kOk;
  }
  return kNoMoreFiles;
}

}  // namespace dos
