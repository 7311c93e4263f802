// Cached directory listings in their DOS view, entries found by DOS, exact
// or any-case host name, and the layer's own changes kept in step.
#include "dos/names/names.h"

#include <sys/stat.h>
#include <time.h>

#include <map>

#include "dos/names/aliases.h"
#include "dos/names/dir_reader.h"
#include "dos/names/resolve.h"
#include "dos/text/cp437.h"

namespace dos {
namespace {

struct CachedDir {
  std::shared_ptr<DirListing> listing;
  timespec mtime{};
  ino_t inode = 0;
  timespec readAt{};
  bool selfUpdated = false;  // the last change was the layer's own
  bool stale = false;        // to be read again (keeping the DOS names)
};

// Never destroyed: exit actions may still look names up.
std::map<std::string, CachedDir>& Cache() {
  static auto* cache = new std::map<std::string, CachedDir>;
  return *cache;
}

// Entries of directories not read whole that got their DOS names from the
// directory's names alone (QuickDosName). They keep them for the run: a
// later whole reading takes them as its earlier names.
std::map<std::string, DirListing>& Pinned() {
  static auto* pinned = new std::map<std::string, DirListing>;
  return *pinned;
}

constexpr size_t kMostPinned = 4;

void Pin(const std::string& hostDir, const HostEntry& e) {
  // Like the listings, the pins start afresh beyond this many folders.
  if (Pinned().size() > 4096) Pinned().clear();
  DirListing& l = Pinned()[hostDir];
  size_t index = l.entries.size();
  l.entries.push_back(e);
  l.byHost.emplace(e.host, index);
  l.byDos.emplace(e.dos, index);
}

// A pinned entry that is still there as the kind it was.
bool StillThere(const std::string& hostDir, const HostEntry& e) {
  struct stat st;
  return stat(JoinHost(hostDir, e.host).c_str(), &st) == 0 && S_ISDIR(st.st_mode) == e.isDir;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A listing read close after the directory's last change may miss a later
// change that the host stamps with the same time: file systems with fine
// time stamps still tick in steps of a few milliseconds, those with whole
// seconds (nanoseconds always 0) in up to two seconds. A cached listing is
// trusted only when it was read clearly after that change.
bool CacheStillValid(const CachedDir& c, const struct stat& st) {
  if (c.stale) return false;
  if (!SameTime(c.mtime, st.st_mtim) || c.inode != st.st_ino) return false;
  // After a change of the layer's own the listing is the directory as the
  // change left it (a change by another process in that very instant would
  // go unseen until the next one).
  if (c.selfUpdated) return true;
  long long changedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  long long readNs = static_cast<long long>(c.readAt.tv_sec) * 1000000000LL + c.readAt.tv_nsec;
  long long margin = st.st_mtim.tv_nsec == 0 ? 2000000000LL : 50000000LL;
  return readNs - changedNs >= margin;
}

}  // namespace

std::string JoinHost(const std::string& dir, const std::string& name) {
  const bool slash = !dir.empty() && dir.back() != '/';
  std::string path;
  path.reserve(dir.size() + (slash ? 1 : 0) + name.size());
  path.append(dir);
  if (slash) path.push_back('/');
  path.append(name);
  return path;
}

std::shared_ptr<const DirListing> ListHostDir(const std::string& hostDir, int* errnoOut) {
  struct stat st;
  if (stat(hostDir.c_str(), &st) != 0) {
    if (errnoOut) *errnoOut = errno;
    return nullptr;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (errnoOut) *errnoOut = ENOTDIR;
    return nullptr;
  }
  auto& cache = Cache();
  auto it = cache.find(hostDir);
  if (it != cache.end() && CacheStillValid(it->second, st)) return it->second.listing;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  auto pinned = Pinned().find(hostDir);
  const DirListing* previous = it != cache.end()          ? it->second.listing.get()
                               : pinned != Pinned().end() ? &pinned->second
                                                          : nullptr;
  NoteNameViewChanged();
  auto listing = ReadHostDir(hostDir, errnoOut, previous);
  if (!listing) return nullptr;
  if (pinned != Pinned().end()) Pinned().erase(pinned);
  // A program that walks a huge tree would keep every listing; beyond this
  // many directories the cache starts afresh (names may then move).
  if (cache.size() > 4096) cache.clear();
  CachedDir& c = cache[hostDir];
  c.listing = listing;
  c.mtime = st.st_mtim;
  c.inode = st.st_ino;
  c.readAt = now;
  c.selfUpdated = false;
  c.stale = false;
  return listing;
}

bool HostEntryNamed(const std::string& hostDir, const std::string& host, HostEntry& out) {
  // A directory not read yet: its names alone decide where they can.
  if (Cache().find(hostDir) == Cache().end()) {
    auto pinned = Pinned().find(hostDir);
    const DirListing* pins = pinned != Pinned().end() ? &pinned->second : nullptr;
    if (pins) {
      auto h = pins->byHost.find(host);
      if (h != pins->byHost.end() && StillThere(hostDir, pins->entries[h->second])) {
        out = pins->entries[h->second];
        return true;
      }
    }
    // A few entries so; a program that names many entries of one folder
    // is served by one whole reading instead of a pass over it per entry.
    if ((!pins || pins->entries.size() < kMostPinned) && QuickDosName(hostDir, host, pins, out)) {
      Pin(hostDir, out);
      return true;
    }
  }
  auto listing = ListHostDir(hostDir);
  if (!listing) return false;
  auto h = listing->byHost.find(host);
  if (h == listing->byHost.end()) return false;
  out = listing->entries[h->second];
  return true;
}

bool PinnedEntryOfDosName(const std::string& hostDir, std::string_view component, HostEntry& out) {
  if (Cache().find(hostDir) != Cache().end()) return false;
  auto pinned = Pinned().find(hostDir);
  if (pinned == Pinned().end()) return false;
  const DirListing& pins = pinned->second;
  auto d = pins.byDos.find(Cp437UpperText(component));
  if (d == pins.byDos.end() || !StillThere(hostDir, pins.entries[d->second])) return false;
  out = pins.entries[d->second];
  return true;
}

std::shared_ptr<const DirListing> CachedHostDir(const std::string& hostDir) {
  auto it = Cache().find(hostDir);
  if (it == Cache().end() || it->second.stale) return nullptr;
  return it->second.listing;
}

namespace {
std::string& Confirmed() {
  static auto* confirmed = new std::string;
  return *confirmed;
}
}  // namespace

void NoteConfirmedHostEntry(const std::string& hostPath) { Confirmed() = hostPath; }

namespace {
std::uint64_t nameViewGeneration = 0;
}  // namespace

std::uint64_t NameViewGeneration() { return nameViewGeneration; }
void NoteNameViewChanged() { ++nameViewGeneration; }

bool IsConfirmedHostEntry(const std::string& hostPath) { return !Confirmed().empty() && Confirmed() == hostPath; }

void ForgetHostDir(const std::string& hostDir) {
  NoteNameViewChanged();
  auto it = Cache().find(hostDir);
  if (it != Cache().end()) it->second.stale = true;
}

void ResetHostDirCache() {
  Cache().clear();
  Pinned().clear();
  Confirmed().clear();
  ForgetResolvedDirs();
}

namespace {

// The cached listing of a directory the layer just changed, with its new
// time stamp taken; nullptr (and nothing cached) when it cannot be kept.
CachedDir* CacheAfterOwnChange(const std::string& hostDir) {
  auto it = Cache().find(hostDir);
  if (it == Cache().end()) return nullptr;
  struct stat st;
  if (stat(hostDir.c_str(), &st) != 0) {
    Cache().erase(it);
    return nullptr;
  }
  it->second.mtime = st.st_mtim;
  it->second.inode = st.st_ino;
  it->second.selfUpdated = true;
  return &it->second;
}

}  // namespace

void NoteHostEntryAdded(const std::string& hostDir, const std::string& hostName, bool isDir) {
  NoteNameViewChanged();
  CachedDir* c = CacheAfterOwnChange(hostDir);
  if (!c) return;
  DirListing& l = *c->listing;
  if (l.byHost.count(hostName)) {
    c->stale = true;
    return;
  }
  // The new entry is the youngest: it takes the first of its names that no
  // entry holds, as a fresh reading would give it.
  HostEntry e;
  e.host = hostName;
  e.hostUpper = HostNameUpper437(hostName);
  e.isDir = isDir;
  e.isRegular = !isDir;
  bool exeView = !isDir && hostName.find('.') == std::string::npos && IsExecutableFile(hostDir, hostName);
  auto free = [&l](const std::string& name) { return !name.empty() && !l.byDos.count(name); };
  std::string exe = exeView ? ExeViewName(e) : std::string();
  bool ownValid = !e.hostUpper.empty() && IsValidShortName(e.hostUpper);
  if (free(exe)) e.dos = exe;
  else if (ownValid && free(e.hostUpper)) e.dos = e.hostUpper;
  for (int level = 0; e.dos.empty(); ++level) {
    std::string alias = AliasFor(e, level, exeView);
    if (free(alias)) e.dos = alias;
  }
  size_t index = l.entries.size();
  if (!e.hostUpper.empty() && !l.byHostUpper.emplace(e.hostUpper, index).second) l.hasCaseTwins = true;
  l.byHost.emplace(hostName, index);
  l.byDos.emplace(e.dos, index);
  l.entries.push_back(std::move(e));
}

void NoteHostEntryRemoved(const std::string& hostDir, const std::string& hostName) {
  NoteNameViewChanged();
  auto pinned = Pinned().find(hostDir);
  if (pinned != Pinned().end() && pinned->second.byHost.count(hostName)) Pinned().erase(pinned);
  CachedDir* c = CacheAfterOwnChange(hostDir);
  if (!c) return;
  DirListing& l = *c->listing;
  auto it = l.byHost.find(hostName);
  if (it == l.byHost.end()) {
    c->stale = true;
    return;
  }
  // The other entries keep their names (a new reading would keep them too);
  // with two host names differing only in case the indexes are rebuilt.
  HostEntry& e = l.entries[it->second];
  if (l.hasCaseTwins) {
    c->stale = true;
    return;
  }
  auto d = l.byDos.find(e.dos);
  if (d != l.byDos.end() && d->second == it->second) l.byDos.erase(d);
  auto u = l.byHostUpper.find(e.hostUpper);
  if (u != l.byHostUpper.end() && u->second == it->second) l.byHostUpper.erase(u);
  l.byHost.erase(it);
  e.removed = true;
}

void AdoptDosName(const std::string& hostDir, const std::string& hostName, const std::string& dosName) {
  NoteNameViewChanged();
  if (!IsValidShortName(dosName) || !ListHostDir(hostDir)) return;
  auto cached = Cache().find(hostDir);
  if (cached == Cache().end()) return;
  DirListing& l = *cached->second.listing;
  auto it = l.byHost.find(hostName);
  if (it == l.byHost.end()) return;
  size_t index = it->second;
  std::string former = l.entries[index].dos;
  if (former == dosName) return;
  auto holder = l.byDos.find(dosName);
  if (holder != l.byDos.end()) {
    l.entries[holder->second].dos = former;
    l.byDos[former] = holder->second;
  } else {
    l.byDos.erase(former);
  }
  l.entries[index].dos = dosName;
  l.byDos[dosName] = index;
  ForgetResolvedDirs();  // a remembered path may have gone through either name
}

const HostEntry* FindEntry(const DirListing& listing, std::string_view component, bool cutLongNames) {
  const std::vector<HostEntry>& ents = listing.entries;
  std::string upper = Cp437UpperText(component);
  // "NAME." means NAME without extension.
  while (!upper.empty() && upper.back() == '.' && upper != "." && upper != "..") upper.pop_back();
  auto d = listing.byDos.find(upper);
  if (d != listing.byDos.end()) return &ents[d->second];
  auto exact = listing.byHost.find(std::string(component));
  if (exact == listing.byHost.end()) exact = listing.byHost.find(Cp437ToUtf8(component));
  if (exact != listing.byHost.end()) return &ents[exact->second];
  if (!upper.empty()) {
    auto u = listing.byHostUpper.find(upper);
    if (u != listing.byHostUpper.end()) return &ents[u->second];
  }
  if (!cutLongNames) return nullptr;
  // A drive without long names is a plain FAT volume: there a longer name
  // stands for its first 8 and 3 characters, as under DOS.
  std::string cut = ShortFormOfNewName(component);
  if (cut.empty() || cut == upper) return nullptr;
  auto c = listing.byDos.find(cut);
  return c != listing.byDos.end() ? &ents[c->second] : nullptr;
}

namespace {
struct ShortNameChars {
  bool ok[256];
};
constexpr ShortNameChars MakeShortNameChars() {
  ShortNameChars t{};
  const char bad[] = "\"*+,./:;<=>?[\\]|";
  for (int c = 0; c < 256; ++c) t.ok[c] = c >= 0x80 || (c > 0x20 && c != 0x7F && !(c >= 'a' && c <= 'z'));
  for (const char* p = bad; *p; ++p) t.ok[static_cast<u8>(*p)] = false;
  return t;
}
constexpr ShortNameChars kShortNameChars = MakeShortNameChars();
}  // namespace

bool IsShortNameChar(u8 c) { return kShortNameChars.ok[c]; }

bool IsValidShortName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (char c : base)
    if (!IsShortNameChar(static_cast<u8>(c))) return false;
  for (char c : ext)
    if (!IsShortNameChar(static_cast<u8>(c))) return false;
  return true;
}

std::string ShortFormOfNewName(std::string_view component, bool keepCase) {
  std::string upper = keepCase ? std::string(component) : Cp437UpperText(component);
  size_t dot = upper.find('.');
  std::string base = upper.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : upper.substr(dot + 1);
  while (!ext.empty() && ext.back() == '.') ext.pop_back();
  if (base.empty() || ext.find('.') != std::string::npos) return std::string();
  for (char c : base + ext)
    if (!IsShortNameChar(Cp437Upper(static_cast<u8>(c)))) return std::string();
  if (base.size() > 8) base.resize(8);
  if (ext.size() > 3) ext.resize(3);
  return ext.empty() ? base : base + "." + ext;
}

std::string HostNameForNew(std::string_view dosComponent) {
  bool hasLower = false;
  for (char c : dosComponent)
    if (Cp437IsLower(static_cast<u8>(c))) hasLower = true;
  std::string name = hasLower ? std::string(dosComponent) : Cp437LowerText(dosComponent);
  return Cp437ToUtf8(name);
}

}  // namespace dos
