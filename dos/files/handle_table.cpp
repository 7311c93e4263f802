// The process's 20 DOS handles and the host descriptors behind them.
#include "dos/files/handle_table.h"

#include <unistd.h>

#include <array>

#include "dos/files/handles.h"

namespace dos {
namespace {

std::array<HandleEntry, kHandleCount>& Table() {
  // Never destroyed: exit actions and the end of the process still use it
  // after static objects are gone.
  static auto* table = [] {
    auto* t = new std::array<HandleEntry, kHandleCount>;
    for (int h = 0; h < 3; ++h) {
      (*t)[h].open = true;
      (*t)[h].fd = h;
      (*t)[h].ownsFd = false;
      (*t)[h].access = h == 0 ? 0 : 1;
    }
    (*t)[3].open = true;
    (*t)[3].device = DeviceKind::kAux;
    (*t)[4].open = true;
    (*t)[4].device = DeviceKind::kPrn;
    (*t)[4].access = 1;
    return t;
  }();
  return *table;
}

void CloseEntry(HandleEntry& e) {
  if (e.fd >= 0 && e.ownsFd) close(e.fd);
  e = HandleEntry();
}

}  // namespace

bool EntryIsTerminal(HandleEntry& entry) {
  if (entry.fd < 0) return false;
  if (entry.tty < 0) entry.tty = isatty(entry.fd) == 1 ? 1 : 0;
  return entry.tty == 1;
}

HandleEntry* HandleAt(u16 handle) {
  if (handle >= kHandleCount) return nullptr;
  HandleEntry& e = Table()[handle];
  return e.open ? &e : nullptr;
}

u16 InstallHandle(const HandleEntry& entry, u16& handle) {
  auto& t = Table();
  for (u16 pass = 0; pass < 2; ++pass) {
    u16 from = pass == 0 ? 5 : 0, to = pass == 0 ? kHandleCount : 5;
    for (u16 h = from; h < to; ++h) {
      if (t[h].open) continue;
      t[h] = entry;
      t[h].open = true;
      handle = h;
      return kOk;
    }
  }
  if (entry.fd >= 0 && entry.ownsFd) close(entry.fd);
  return kTooManyOpenFiles;
}

void InstallHandleAt(const HandleEntry& entry, u16 handle) {
  if (handle >= kHandleCount) return;
  Table()[handle] = entry;
  Table()[handle].open = true;
}

bool HandleIsNoInherit(u16 handle) {
  HandleEntry* e = HandleAt(handle);
  return e && e->noInherit;
}

std::vector<u16> OpenHandles() {
  std::vector<u16> out;
  for (u16 h = 0; h < kHandleCount; ++h)
    if (Table()[h].open) out.push_back(h);
  return out;
}

u16 AdoptHostFd(int fd, u8 access, u16& handle) {
  HandleEntry e;
  e.fd = fd;
  e.access = access;
  return InstallHandle(e, handle);
}

void CloseAllHandles() {
  for (HandleEntry& e : Table())
    if (e.open) CloseEntry(e);
}

void ReleaseHandle(u16 handle) {
  if (handle < kHandleCount && Table()[handle].open) CloseEntry(Table()[handle]);
}

}  // namespace dos
