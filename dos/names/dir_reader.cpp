// Reading a host directory into its DOS view: every entry's DOS name,
// executables without an extension as NAME.EXE.
#include "dos/names/dir_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dos/names/aliases.h"
#include "dos/text/cp437.h"

namespace dos {
namespace {

// Which of several entries that want one DOS name gets it: the one that has
// been in the directory longest (its birth time where the file system keeps
// one, then its inode number), so an entry that appears later never takes a
// name from one that was there before it.
struct Age {
  std::int64_t born = 0;
  std::uint64_t inode = 0;
  bool known = false;
};

class NameAssigner {
 public:
  NameAssigner(const std::string& hostDir, std::vector<HostEntry>& ents)
      : hostDir_(hostDir), ents_(ents), ages_(ents.size()) {
    taken_.reserve(ents.size());
  }

  bool Taken(const std::string& name) const { return taken_.count(name) != 0; }
  void Take(size_t i, const std::string& name) {
    ents_[i].dos = name;
    taken_.emplace(name, i);
  }

  // Every entry of wanting claims its name (claim(i)); an entry whose name is
  // free and wanted by no other gets it, of several the eldest. Returns the
  // entries that got nothing, in their order.
  template <typename Claim>
  std::vector<size_t> Settle(const std::vector<size_t>& wanting, Claim claim) {
    std::vector<std::string> names(wanting.size());
    std::unordered_map<std::string_view, size_t> winner;  // name -> position in wanting
    winner.reserve(wanting.size());
    std::vector<size_t> left;
    for (size_t k = 0; k < wanting.size(); ++k) {
      size_t i = wanting[k];
      names[k] = claim(i);
      if (names[k].empty() || Taken(names[k])) {
        left.push_back(i);
        continue;
      }
      auto [it, fresh] = winner.try_emplace(names[k], k);
      if (fresh) continue;
      size_t other = wanting[it->second];
      if (Elder(i, other)) {
        left.push_back(other);
        it->second = k;
      } else {
        left.push_back(i);
      }
    }
    for (const auto& [name, k] : winner) Take(wanting[k], names[k]);
    if (!std::is_sorted(left.begin(), left.end())) std::sort(left.begin(), left.end());
    return left;
  }

  // The index of every DOS name, once all are given.
  std::unordered_map<std::string, size_t> TakeIndex() { return std::move(taken_); }

 private:
  const Age& AgeOf(size_t i) {
    Age& a = ages_[i];
    if (a.known) return a;
    a.known = true;
    struct statx sx;
    if (statx(AT_FDCWD, JoinHost(hostDir_, ents_[i].host).c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_INO, &sx) ==
        0) {
      if (sx.stx_mask & STATX_BTIME)
        a.born = static_cast<std::int64_t>(sx.stx_btime.tv_sec) * 1000000000LL + sx.stx_btime.tv_nsec;
      a.inode = sx.stx_ino;
    }
    return a;
  }
  bool Elder(size_t a, size_t b) {
    const Age& x = AgeOf(a);
    const Age& y = AgeOf(b);
    if (x.born != y.born) return x.born < y.born;
    if (x.inode != y.inode) return x.inode < y.inode;
    return ents_[a].host < ents_[b].host;
  }

  const std::string& hostDir_;
  std::vector<HostEntry>& ents_;
  std::vector<Age> ages_;
  std::unordered_map<std::string, size_t> taken_;
};

bool NeedsExeCheck(const HostEntry& e, unsigned char type) {
  return !e.isDir && e.host.find('.') == std::string::npos && type != DT_FIFO && type != DT_CHR && type != DT_BLK &&
         type != DT_SOCK;
}

}  // namespace

std::string AliasFor(const HostEntry& e, int level, bool exeView) {
  return e.hostUpper.empty() ? AliasOf(e.host, level, exeView) : AliasOf(e.host, e.hostUpper, level, exeView);
}

// Upper-case CP437 form of a host name, or empty if it has no such form.
std::string HostNameUpper437(const std::string& host) {
  // Plain ASCII names, as most are, are upper-cased in one pass.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(host.data());
  size_t n = host.size();
  unsigned char high = 0;
  for (size_t i = 0; i < n; ++i) high |= p[i];
  if (high < 0x80) {
    std::string up(host);
    char* q = up.data();
    for (size_t i = 0; i < n; ++i) q[i] = static_cast<char>(q[i] - ((q[i] >= 'a' && q[i] <= 'z') ? 32 : 0));
    return up;
  }
  std::string cp;
  if (!Utf8ToCp437(host, cp)) return std::string();
  for (char& c : cp) c = static_cast<char>(Cp437Upper(static_cast<u8>(c)));
  return cp;
}

bool IsExecutableFile(const std::string& dir, const std::string& name) {
  struct stat st;
  if (stat(JoinHost(dir, name).c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
}

namespace {

// The same for an entry of the directory open as dirFd: the host looks up
// one name, not the whole path.
bool IsExecutableIn(int dirFd, const std::string& name) {
  struct stat st;
  if (fstatat(dirFd, name.c_str(), &st, 0) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
}

}  // namespace

std::string ExeViewName(const HostEntry& e) {
  if (e.hostUpper.empty() || !IsValidShortName(e.hostUpper)) return std::string();
  std::string exe = e.hostUpper + ".EXE";
  return IsValidShortName(exe) ? exe : std::string();
}

namespace {

// The first claim of an entry, in the order ReadHostDir settles them: own
// 8.3 names, then NAME.EXE views, then level-0 aliases.
enum class Claim { Own, ExeView, Alias };

// host in upper case equals name (ASCII names without building a string).
bool UpperEquals(const std::string& host, const std::string& name) {
  bool ascii = true;
  for (char c : host)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  if (!ascii) return HostNameUpper437(host) == name;
  if (host.size() != name.size()) return false;
  for (size_t i = 0; i < host.size(); ++i) {
    char c = host[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != name[i]) return false;
  }
  return true;
}

// Whether the entry other could want name in a whole reading where the
// entry whose first claim it is claims it at stage: as its own name (any
// stage), as its NAME.EXE view (the entry's own name settles first) or as
// its level-0 alias (only aliases meet aliases). Generous where the kind
// of the other entry would need a stat: then a whole reading decides.
bool MayClaim(const std::string& other, const std::string& name, Claim stage) {
  if (UpperEquals(other, name)) return true;
  if (stage == Claim::Own) return false;
  if (other.find('.') == std::string::npos && name.size() > 4 && name.compare(name.size() - 4, 4, ".EXE") == 0 &&
      UpperEquals(other, name.substr(0, name.size() - 4)))
    return true;
  if (stage != Claim::Alias) return false;
  // An alias starts with the first character of its name's base that is no
  // blank or dot, or with '_' (a character DOS refuses, or no such
  // character); only names that agree there are worth the hash.
  size_t first = other.find_first_not_of(". ");
  if (first == std::string::npos) return false;
  unsigned char c = static_cast<unsigned char>(other[first]);
  if (name[0] != '_' && c < 0x80) {
    u8 up = Cp437Upper(c);
    if (!IsShortNameChar(up) || static_cast<char>(up) != name[0]) return false;
  }
  HostEntry e;
  e.host = other;
  e.hostUpper = HostNameUpper437(other);
  return AliasFor(e, 0, false) == name || AliasFor(e, 0, true) == name;
}

}  // namespace

bool QuickDosName(const std::string& hostDir, const std::string& host, const DirListing* pinned, HostEntry& out) {
  if (host.empty() || host == "." || host == ".." || host.find('/') != std::string::npos) return false;
  // The entry's kind as a reading sees it: the entry's own type, a link's
  // target's.
  const std::string path = JoinHost(hostDir, host);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  unsigned char type = IFTODT(st.st_mode);
  if (S_ISLNK(st.st_mode)) {
    bool ok = stat(path.c_str(), &st) == 0;
    type = !ok ? DT_UNKNOWN : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
  }
  HostEntry x;
  x.host = host;
  x.isDir = type == DT_DIR;
  x.isRegular = type == DT_REG;
  x.hostUpper = HostNameUpper437(host);
  bool exeView = NeedsExeCheck(x, type) && IsExecutableFile(hostDir, host);
  Claim stage = Claim::Alias;
  std::string name;
  if (exeView && !(name = ExeViewName(x)).empty()) stage = Claim::ExeView;
  else if (!exeView && !x.hostUpper.empty() && IsValidShortName(x.hostUpper)) name = x.hostUpper, stage = Claim::Own;
  else name = AliasFor(x, 0, exeView);
  if (name.empty() || (pinned && pinned->byDos.count(name))) return false;

  DIR* d = opendir(hostDir.c_str());
  if (!d) return false;
  bool seen = false, rival = false;
  std::string other;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
    other.assign(e->d_name);
    if (other == host) {
      seen = true;
    } else if (MayClaim(other, name, stage)) {
      rival = true;
      break;
    }
  }
  closedir(d);
  if (!seen || rival) return false;
  x.dos = std::move(name);
  out = std::move(x);
  return true;
}

std::shared_ptr<DirListing> ReadHostDir(const std::string& hostDir, int* errnoOut, const DirListing* previous) {
  DIR* d = opendir(hostDir.c_str());
  if (!d) {
    if (errnoOut) *errnoOut = errno;
    return nullptr;
  }
  auto listing = std::make_shared<DirListing>();
  std::vector<std::pair<std::string, unsigned char>> raw;
  if (previous) raw.reserve(previous->entries.size() + 16);
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
    raw.emplace_back(e->d_name, e->d_type);
  }
  // Held open until the entries' kinds are known: they are asked relative
  // to it.
  std::unique_ptr<DIR, int (*)(DIR*)> held(d, closedir);
  const int dirFd = dirfd(d);
  // In host-name order (byte by byte, unsigned): sorted by the first eight
  // bytes as one number, the rest compared only where those agree.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const std::string& name = raw[i].first;
    std::uint64_t key = 0;
    for (size_t k = 0; k < 8; ++k) key = key << 8 | (k < name.size() ? static_cast<unsigned char>(name[k]) : 0u);
    order[i] = {key, static_cast<std::uint32_t>(i)};
  }
  std::sort(order.begin(), order.end(), [&raw](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return raw[a.second] < raw[b.second];
  });
  std::vector<HostEntry>& ents = listing->entries;
  ents.resize(raw.size());
  std::vector<unsigned char> types(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    HostEntry& en = ents[i];
    auto& entry = raw[order[i].second];
    en.host = std::move(entry.first);
    unsigned char type = entry.second;
    bool isDir = type == DT_DIR;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat st;
      bool ok = fstatat(dirFd, en.host.c_str(), &st, 0) == 0;
      isDir = ok && S_ISDIR(st.st_mode);
      type = !ok ? DT_UNKNOWN : isDir ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    en.isDir = isDir;
    en.isRegular = type == DT_REG;
    types[i] = type;
    en.hostUpper = HostNameUpper437(en.host);
  }

  // Pass 0: entries the previous reading knew keep their DOS names, so that
  // names do not move while a program runs. Then the entries whose own name
  // is a valid 8.3 name take it, extensionless executables the NAME.EXE view
  // (else their plain name), and every other entry its alias, level by level.
  // Where several entries want one name, the eldest gets it.
  NameAssigner names(hostDir, ents);
  std::vector<size_t> own, exe, pool;
  if (previous) {
    for (size_t i = 0; i < ents.size(); ++i) {
      auto it = previous->byHost.find(ents[i].host);
      if (it == previous->byHost.end()) continue;
      const HostEntry& old = previous->entries[it->second];
      if (!old.removed && old.isDir == ents[i].isDir && !names.Taken(old.dos)) names.Take(i, old.dos);
    }
  }
  std::vector<bool> exeView(ents.size(), false);
  for (size_t i = 0; i < ents.size(); ++i) {
    HostEntry& en = ents[i];
    if (!en.dos.empty()) continue;
    if (NeedsExeCheck(en, types[i]) && IsExecutableIn(dirFd, en.host)) {
      exeView[i] = true;
      (ExeViewName(en).empty() ? pool : exe).push_back(i);
    } else if (!en.hostUpper.empty() && IsValidShortName(en.hostUpper)) {
      own.push_back(i);
    } else {
      pool.push_back(i);
    }
  }
  held.reset();
  auto ownName = [&](size_t i) { return ents[i].hostUpper; };
  for (size_t i : names.Settle(own, ownName)) pool.push_back(i);
  std::vector<size_t> plain = names.Settle(exe, [&](size_t i) { return ExeViewName(ents[i]); });
  for (size_t i : names.Settle(plain, ownName)) pool.push_back(i);
  if (!std::is_sorted(pool.begin(), pool.end())) std::sort(pool.begin(), pool.end());
  for (int level = 0; level < kAliasLevels && !pool.empty(); ++level)
    pool = names.Settle(pool, [&](size_t i) { return AliasFor(ents[i], level, exeView[i]); });
  for (size_t i : pool)
    for (int level = kAliasLevels;; ++level) {
      std::string alias = AliasFor(ents[i], level, exeView[i]);
      if (!names.Taken(alias)) {
        names.Take(i, alias);
        break;
      }
    }

  listing->byDos = names.TakeIndex();
  listing->byHost.reserve(ents.size());
  listing->byHostUpper.reserve(ents.size());
  for (size_t i = 0; i < ents.size(); ++i) {
    listing->byHost.emplace(ents[i].host, i);
    if (!ents[i].hostUpper.empty() && !listing->byHostUpper.emplace(ents[i].hostUpper, i).second)
      listing->hasCaseTwins = true;
  }
  return listing;
}

}  // namespace dos
