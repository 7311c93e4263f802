#include "dos/entry_age.h"

#include <sys/stat.h>
#include <time.h>

#include <string>

#include "dos/drives.h"

namespace dos {
namespace {

bool After(const timespec& t, const HostStamp& ref) {
  return t.tv_sec > ref.sec || (t.tv_sec == ref.sec && t.tv_nsec > ref.nsec);
}

}  // namespace

HostStamp HostNow() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return HostStamp{t.tv_sec, t.tv_nsec};
}

bool ChangedSince(const char* dosName, const HostStamp& moment) {
  std::string host;
  if (ResolveToHost(dosName, host, true) != kOk) return false;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return false;
  if (After(st.st_ctim, moment)) return true;
  return S_ISLNK(st.st_mode) && stat(host.c_str(), &st) == 0 && After(st.st_ctim, moment);
}

}  // namespace dos
