// Host time stamps: whether an entry changed since a moment of the run.
#include "dos/files/entry_age.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "dos/names/drives.h"

namespace dos {
namespace {

constexpr int kClockWaits = 400;  // up to about 100 ms
constexpr useconds_t kClockWaitMicros = 250;

bool After(const timespec& t, const HostStamp& ref) {
  return t.tv_sec > ref.sec || (t.tv_sec == ref.sec && t.tv_nsec > ref.nsec);
}

bool AtOrAfter(const timespec& t, const HostStamp& ref) {
  return After(t, ref) || (t.tv_sec == ref.sec && t.tv_nsec == ref.nsec);
}

HostStamp StampOf(const timespec& t) { return HostStamp{t.tv_sec, t.tv_nsec}; }

}  // namespace

// Change times come from the kernel's file-time clock: the time of the last
// tick (finer only where a file system hands out fine stamps), not the fine
// clock of clock_gettime, which runs up to a tick ahead of it. Compared with
// the fine clock, a file made just after the moment can carry an older
// stamp, and one made just before it a stamp that ties. So the moment is
// read from that clock itself: the change time of a scratch file, taken
// once the clock has moved past the stamp the file was made with. Every
// entry changed before the call then has an older stamp, every entry
// changed after it one that is not older.
HostStamp HostNow() {
  const char* tmp = getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/qxclockXXXXXX";
  const int fd = mkstemp(path.data());
  timespec fine{};
  clock_gettime(CLOCK_REALTIME, &fine);
  if (fd < 0) return StampOf(fine);
  unlink(path.c_str());
  struct stat st;
  HostStamp moment = StampOf(fine);
  if (fstat(fd, &st) == 0) {
    const HostStamp made = StampOf(st.st_ctim);
    moment = made;
    for (int i = 0; i < kClockWaits; ++i) {
      if (fchmod(fd, (i & 1) ? 0600 : 0400) != 0 || fstat(fd, &st) != 0) break;
      if (After(st.st_ctim, made)) {
        moment = StampOf(st.st_ctim);
        break;
      }
      usleep(kClockWaitMicros);
    }
  }
  close(fd);
  return moment;
}

bool ChangedSince(const char* dosName, const HostStamp& moment) {
  std::string host;
  if (ResolveToHost(dosName, host, true) != kOk) return false;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return false;
  if (AtOrAfter(st.st_ctim, moment)) return true;
  return S_ISLNK(st.st_mode) && stat(host.c_str(), &st) == 0 && AtOrAfter(st.st_ctim, moment);
}

}  // namespace dos
