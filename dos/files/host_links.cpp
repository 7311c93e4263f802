// Host symbolic links by DOS name: recognised and removed as links.
#include "dos/files/host_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dos/names/drives.h"

namespace dos {

bool IsHostLink(const char* dosName) {
  std::string host;
  if (ResolveToHost(dosName, host, true) != kOk) return false;
  struct stat st;
  return lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

u16 RemoveHostLink(const char* dosName) {
  std::string host;
  if (u16 err = ResolveToHost(dosName, host, true)) return err;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return kAccessDenied;
  return unlink(host.c_str()) == 0 ? kOk : kAccessDenied;
}

}  // namespace dos
