#include "dos/files/search_dir.h"

#include <fcntl.h>
#include <unistd.h>

namespace dos {
namespace {

struct Held {
  std::string dir;
  int fd = -1;
};

Held& TheHeld() {
  static auto* held = new Held;  // exit actions may still open files
  return *held;
}

}  // namespace

void HoldSearchDir(const std::string& hostDir) {
  // Opened afresh for every search: the directory now at that path is the
  // one the search lists.
  Held& h = TheHeld();
  if (h.fd >= 0) close(h.fd);
  h.fd = open(hostDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  h.dir = h.fd >= 0 ? hostDir : std::string();
}

int HeldSearchDir(const std::string& hostDir) {
  const Held& h = TheHeld();
  return h.fd >= 0 && h.dir == hostDir ? h.fd : -1;
}

}  // namespace dos
