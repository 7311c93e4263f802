#include "dos/dir_reader.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string_view>
#include <vector>

#include "dos/cp437.h"

namespace dos {
namespace {

// Best-effort CP437 rendering for alias building: characters without a
// CP437 form become '_'.
std::string AliasSource(const std::string& host) {
  std::string cp;
  if (Utf8ToCp437(host, cp)) return Cp437UpperText(cp);
  std::string out;
  for (size_t i = 0; i < host.size();) {
    u8 c = static_cast<u8>(host[i]);
    if (c < 0x80) {
      out += static_cast<char>(Cp437Upper(c));
      ++i;
      continue;
    }
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    std::string one;
    if (i + len <= host.size() && Utf8ToCp437(host.substr(i, len), one)) {
      out += Cp437UpperText(one);
      i += len;
    } else {
      out += '_';
      i += (i + len <= host.size()) ? len : 1;
    }
  }
  return out;
}

std::string CleanAliasPart(std::string_view part, size_t maxLen) {
  std::string out;
  for (char ch : part) {
    u8 c = static_cast<u8>(ch);
    if (c == ' ' || c == '.') continue;
    out += IsShortNameChar(c) ? static_cast<char>(c) : '_';
    if (out.size() == maxLen) break;
  }
  return out;
}

struct Candidate {
  size_t index;
  std::string base;
  std::string ext;
};

// Alias base and extension of a host name that is no valid 8.3 name.
Candidate AliasParts(size_t index, const std::string& host, bool exeView) {
  std::string src = AliasSource(host);
  size_t start = src.find_first_not_of('.');
  src = start == std::string::npos ? std::string() : src.substr(start);
  std::string base = src, ext;
  size_t dot = src.rfind('.');
  if (dot != std::string::npos) {
    base = src.substr(0, dot);
    ext = src.substr(dot + 1);
  }
  Candidate c{index, CleanAliasPart(base, 8), CleanAliasPart(ext, 3)};
  if (c.base.empty()) c.base = "_";
  if (exeView && c.ext.empty()) c.ext = "EXE";
  return c;
}

std::string WithExt(const std::string& base, const std::string& ext) {
  return ext.empty() ? base : base + "." + ext;
}

}  // namespace

// Upper-case CP437 form of a host name, or empty if it has no such form.
std::string HostNameUpper437(const std::string& host) {
  std::string cp;
  if (!Utf8ToCp437(host, cp)) return std::string();
  return Cp437UpperText(cp);
}

bool IsExecutableFile(const std::string& dir, const std::string& name) {
  struct stat st;
  if (stat(JoinHost(dir, name).c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
}

std::shared_ptr<DirListing> ReadHostDir(const std::string& hostDir, int* errnoOut,
                                        const DirListing* previous) {
  DIR* d = opendir(hostDir.c_str());
  if (!d) {
    if (errnoOut) *errnoOut = errno;
    return nullptr;
  }
  auto listing = std::make_shared<DirListing>();
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    HostEntry entry;
    entry.host = name;
    bool isDir = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st;
      isDir = stat(JoinHost(hostDir, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    entry.isDir = isDir;
    listing->entries.push_back(std::move(entry));
  }
  closedir(d);
  std::sort(listing->entries.begin(), listing->entries.end(),
            [](const HostEntry& a, const HostEntry& b) { return a.host < b.host; });

  // Pass 0: entries the previous reading knew keep their DOS names, so that
  // names do not move while a program runs. Pass 1: entries whose own name
  // is a valid 8.3 name keep it (the first in host order wins a clash).
  // Pass 2: extensionless executables take the NAME.EXE view. Pass 3:
  // everything else gets NAME~N.EXT in host order.
  std::set<std::string> taken;
  std::vector<HostEntry>& ents = listing->entries;
  std::vector<int> exeCandidate(ents.size(), 0);
  for (HostEntry& en : ents) en.hostUpper = HostNameUpper437(en.host);
  if (previous) {
    for (HostEntry& en : ents) {
      auto it = previous->byHost.find(en.host);
      if (it == previous->byHost.end()) continue;
      const HostEntry& old = previous->entries[it->second];
      if (!old.removed && old.isDir == en.isDir && taken.insert(old.dos).second) en.dos = old.dos;
    }
  }
  for (size_t i = 0; i < ents.size(); ++i) {
    HostEntry& en = ents[i];
    if (!en.dos.empty()) continue;
    bool noDot = en.host.find('.') == std::string::npos;
    if (!en.isDir && noDot && IsExecutableFile(hostDir, en.host)) {
      exeCandidate[i] = 1;
      continue;
    }
    if (!en.hostUpper.empty() && IsValidShortName(en.hostUpper) && taken.insert(en.hostUpper).second)
      en.dos = en.hostUpper;
  }
  for (size_t i = 0; i < ents.size(); ++i) {
    HostEntry& en = ents[i];
    if (!en.dos.empty() || !exeCandidate[i] || en.hostUpper.empty() || !IsValidShortName(en.hostUpper))
      continue;
    std::string exe = en.hostUpper + ".EXE";
    if (IsValidShortName(exe) && taken.insert(exe).second)
      en.dos = exe;
    else if (taken.insert(en.hostUpper).second)
      en.dos = en.hostUpper;
  }
  for (size_t i = 0; i < ents.size(); ++i) {
    HostEntry& en = ents[i];
    if (!en.dos.empty()) continue;
    Candidate c = AliasParts(i, en.host, exeCandidate[i] != 0);
    for (int n = 1; n < 1000000; ++n) {
      std::string tail = "~" + std::to_string(n);
      std::string alias = WithExt(c.base.substr(0, 8 - tail.size()) + tail, c.ext);
      if (taken.insert(alias).second) {
        en.dos = alias;
        break;
      }
    }
  }
  for (size_t i = 0; i < ents.size(); ++i) {
    listing->byHost.emplace(ents[i].host, i);
    if (!ents[i].hostUpper.empty() && !listing->byHostUpper.emplace(ents[i].hostUpper, i).second)
      listing->hasCaseTwins = true;
    listing->byDos.emplace(ents[i].dos, i);
  }
  return listing;
}


}  // namespace dos
