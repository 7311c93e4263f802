// Advisory locks on directories (ClaimDirectory).
#include "dos/files/dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dos/names/drives.h"

namespace dos {

u16 ClaimDirectory(const char* dosName) {
  std::string host;
  if (u16 err = ResolveToHost(dosName, host, true)) return err;
  int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == ENOTDIR ? kPathNotFound : kAccessDenied;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return kLockViolation;
  }
  return kOk;  // the descriptor stays open: the claim lasts until the end
}

}  // namespace dos
