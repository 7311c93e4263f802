// Whether a directory entry appeared (or was changed) after a given moment.
// On the host this is the status-change time of the entry and, for a link,
// of what it points to: an unpacker may give a file any modification time it
// likes, but not this one.
#pragma once
#include <cstdint>

namespace dos {

struct HostStamp {
  std::int64_t sec = 0;
  std::int64_t nsec = 0;
};

// Now, on the clock the host stamps entries with: every entry changed
// before the call has an older change time, every entry changed after it
// one that is not older (the call may wait a tick of that clock for this).
HostStamp HostNow();

// True when the entry's status changed at or after the moment; false for an
// entry that does not exist.
bool ChangedSince(const char* dosName, const HostStamp& moment);

}  // namespace dos
