// Host paths that a signal clean-up acts on (files to remove, directories to
// empty), each under the key its owner knows it by. The paths live in fixed
// buffers, so that the signal handler reads them without allocating; a
// slot's path and key are written while it is inactive and only then marked
// active, so the handler never sees half a path.
#pragma once
#include <csignal>
#include <cstddef>
#include <cstring>
#include <string>

#include <atomic>

#include "dos/session/fatal_signals.h"

namespace dos {

template <typename Key, int kSlots, std::size_t kPathBytes>
class SignalSlots {
 public:
  // Whether a path of this length fits a slot's buffer (with its zero).
  static constexpr bool Fits(std::size_t length) { return length < kPathBytes; }

  // Puts path in a free slot under key and registers cleanup (the action
  // that goes over the slots) before the slot counts. False when the path
  // does not fit or every slot is taken.
  bool Mark(const Key& key, const std::string& path, SignalCleanup cleanup) {
    if (!Fits(path.size())) return false;
    for (Slot& s : slots_) {
      if (s.active) continue;
      std::memcpy(s.path, path.c_str(), path.size() + 1);
      s.key = key;
      AddSignalCleanup(cleanup);
      std::atomic_signal_fence(std::memory_order_seq_cst);  // the path before the flag
      s.active = 1;
      return true;
    }
    return false;
  }

  // Every slot under key is given up.
  void Unmark(const Key& key) {
    for (Slot& s : slots_)
      if (s.active && s.key == key) s.active = 0;
  }

  // Calls act(path) for each active slot. Async-signal-safe when act is.
  template <typename Act>
  void ForEachMarked(Act act) {
    for (Slot& s : slots_)
      if (s.active) act(static_cast<const char*>(s.path));
  }

 private:
  struct Slot {
    volatile sig_atomic_t active = 0;
    Key key{};  // read outside the handler only
    char path[kPathBytes] = {};
  };
  Slot slots_[kSlots];
};

}  // namespace dos
