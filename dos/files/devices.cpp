// The devices behind NUL, CON, PRN and AUX, PRN's target from DOSPRN.
#include "dos/files/devices.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace dos {
namespace {

int g_printerFd = -1;
pid_t g_printerPid = -1;

std::vector<std::string> SplitWords(const std::string& s) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t a = s.find_first_not_of(' ', pos);
    if (a == std::string::npos) break;
    size_t b = s.find(' ', a);
    if (b == std::string::npos) b = s.size();
    words.push_back(s.substr(a, b - a));
    pos = b;
  }
  return words;
}

int StartPrinterCommand(const std::string& command) {
  std::vector<std::string> words = SplitWords(command);
  if (words.empty()) return -1;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    dup2(fds[0], 0);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[0]);
  signal(SIGPIPE, SIG_IGN);
  g_printerPid = pid;
  return fds[1];
}

int PrinterTarget() {
  if (g_printerFd >= 0) return g_printerFd;
  const char* target = getenv("DOSPRN");
  if (!target || !*target) {
    g_printerFd = fcntl(1, F_DUPFD_CLOEXEC, 0);
  } else if (target[0] == '|') {
    g_printerFd = StartPrinterCommand(target + 1);
  } else {
    g_printerFd = open(target, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  }
  return g_printerFd;
}

}  // namespace

int OpenPrinterFd() {
  int fd = PrinterTarget();
  return fd < 0 ? -1 : fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

void ClosePrinter() {
  if (g_printerFd >= 0) close(g_printerFd);
  g_printerFd = -1;
  if (g_printerPid > 0) {
    int status;
    waitpid(g_printerPid, &status, 0);
    g_printerPid = -1;
  }
}

int OpenDeviceFd(DeviceKind device, u8 access) {
  switch (device) {
    case DeviceKind::kNul:
    case DeviceKind::kAux:  // no serial port: reads end at once, writes vanish
      return open("/dev/null", O_RDWR | O_CLOEXEC);
    case DeviceKind::kCon: return fcntl(access == 0 ? 0 : 1, F_DUPFD_CLOEXEC, 0);
    case DeviceKind::kPrn: return OpenPrinterFd();
    default: return -1;
  }
}

}  // namespace dos
