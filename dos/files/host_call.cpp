// Host calls of the file services: host base names, cached listings kept in
// step with entries the layer makes or deletes.
#include "dos/files/host_call.h"

#include <sys/stat.h>

#include "dos/names/names.h"

namespace dos {

std::string HostBaseName(const std::string& host) { return host.substr(host.rfind('/') + 1); }

namespace {

void NoteChange(const std::string& dir, const std::string& host, bool added, EntryKind kind, u16 err) {
  struct stat st;
  bool there = lstat(host.c_str(), &st) == 0;
  bool isDir = kind == EntryKind::kDirectory;
  NoteConfirmedHostEntry(std::string());
  if (isDir && !added) ForgetResolvedDirs();
  if (err || there != added) ForgetHostDir(dir);
  else if (added) NoteHostEntryAdded(dir, HostBaseName(host), isDir);
  else NoteHostEntryRemoved(dir, HostBaseName(host));
}

}  // namespace

void NoteAdded(const std::string& dir, const std::string& host, EntryKind kind, u16 err) {
  NoteChange(dir, host, true, kind, err);
}

void NoteRemoved(const std::string& dir, const std::string& host, EntryKind kind, u16 err) {
  NoteChange(dir, host, false, kind, err);
}

}  // namespace dos
