// Output files removed when a kill signal ends the program before they are
// complete.
#include "dos/session/partial_files.h"

#include <unistd.h>

#include "dos/files/handle_table.h"
#include "dos/session/signal_slots.h"

namespace dos {
namespace {

// The partial files by the handle they are open on.
SignalSlots<u16, 4, 4096> g_partial;

void RemovePartialFilesNow() {  // async-signal-safe
  g_partial.ForEachMarked([](const char* host) { unlink(host); });
}

}  // namespace

u16 RemoveIfKilled(u16 handle) {
  HandleEntry* e = HandleAt(handle);
  if (!e || e->device != DeviceKind::kNone || e->host.empty() || !g_partial.Fits(e->host.size())) return kInvalidHandle;
  KeepIfKilled(handle);
  return g_partial.Mark(handle, e->host, &RemovePartialFilesNow) ? 0 : kTooManyOpenFiles;
}

void KeepIfKilled(u16 handle) { g_partial.Unmark(handle); }

}  // namespace dos
