// Whether two DOS names reach the same host file.
#include "dos/files/same_file.h"

#include <sys/stat.h>

#include <string>

#include "dos/names/drives.h"

namespace dos {

bool SameFile(const char* a, const char* b) {
  std::string hostA, hostB;
  if (ResolveToHost(a, hostA, true) != 0 || ResolveToHost(b, hostB, true) != 0) return false;
  struct stat sa, sb;
  if (stat(hostA.c_str(), &sa) != 0 || stat(hostB.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace dos
