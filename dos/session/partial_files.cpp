// Output files removed when a kill signal ends the program before they are
// complete.
#include "dos/session/partial_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "dos/files/handle_table.h"
#include "dos/session/fatal_signals.h"

namespace dos {
namespace {

constexpr int kSlots = 4;

// Host paths in fixed buffers, so that the signal handler removes them
// without allocating. A slot's path is written while it is inactive.
struct Slot {
  volatile sig_atomic_t active = 0;
  u16 handle = 0;
  char host[4096] = {};
};
Slot g_slots[kSlots];

void RemovePartialFilesNow() {  // async-signal-safe
  for (Slot& s : g_slots)
    if (s.active) unlink(s.host);
}

}  // namespace

u16 RemoveIfKilled(u16 handle) {
  HandleEntry* e = HandleAt(handle);
  if (!e || e->device != DeviceKind::kNone || e->host.empty() || e->host.size() >= sizeof g_slots[0].host)
    return kInvalidHandle;
  KeepIfKilled(handle);
  for (Slot& s : g_slots) {
    if (s.active) continue;
    std::memcpy(s.host, e->host.c_str(), e->host.size() + 1);
    s.handle = handle;
    AddSignalCleanup(&RemovePartialFilesNow);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the path before the flag
    s.active = 1;
    return 0;
  }
  return kTooManyOpenFiles;
}

void KeepIfKilled(u16 handle) {
  for (Slot& s : g_slots)
    if (s.active && s.handle == handle) s.active = 0;
}

}  // namespace dos
