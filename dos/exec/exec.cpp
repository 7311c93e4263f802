// INT 21h 4B00h and 4Dh on the host: the DOS view of the request (names,
// tail, environment, current directory, handles, stuffed keys) becomes one
// host process start.
#include "dos/exec/exec.h"
#include "dos/session/session.h"

#include <sys/stat.h>

#include "dos/exec/exec_spawn.h"
#include "dos/files/console_render.h"
#include "dos/files/handles.h"
#include "dos/names/drives.h"
#include "dos/names/resolve.h"
#include "dos/pc/keyboard.h"
#include "dos/session/process.h"

namespace dos {

namespace {

u16 lastReturnCode = 0;

bool EndsWithBatchExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ext == ".BAT" || ext == ".BTM";
}

void SetStandardHandles(HostSpawnRequest& rq) {
  for (u16 h = 0; h < 3; ++h) {
    int fd = HostFdOfHandle(h);
    rq.stdFds[h] = (fd >= 0 && !HandleIsNoInherit(h)) ? fd : -1;
  }
  for (u16 h : OpenHandles()) {
    if (!HandleIsNoInherit(h)) continue;
    int fd = HostFdOfHandle(h);
    if (fd > 2) rq.closeFds.push_back(fd);
  }
}

// True when fd is the same open file as this program's standard output.
bool IsOwnStandardOutput(int fd) {
  struct stat mine, theirs;
  if (fd < 0 || fstat(1, &mine) != 0 || fstat(fd, &theirs) != 0) return false;
  return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

// DOSCONSOLE=utf8 is about the output the user reads; a child whose output
// a DOS program redirected (into a file, a pipe to another DOS program)
// writes code page 437, byte for byte.
void KeepConsoleEncodingForOwnOutput(HostSpawnRequest& rq) {
  if (IsOwnStandardOutput(rq.stdFds[1])) return;
  const std::string prefix = std::string(kConsoleEncodingVariable) + "=";
  for (std::size_t i = rq.env.size(); i-- > 0;)
    if (rq.env[i].compare(0, prefix.size(), prefix) == 0) rq.env.erase(rq.env.begin() + static_cast<long>(i));
}

}  // namespace

u16 ExecProgram(const char* program, std::string_view tail, const std::vector<u8>* environment) {
  std::string host;
  u16 err = ResolveToHost(program, host, true);
  if (err != kOk) return err;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return kFileNotFound;
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  if (!S_ISREG(st.st_mode)) return kAccessDenied;
  // 4B00h loads programs; a batch file is the interpreter's business.
  if (EndsWithBatchExtension(program)) return kBadFormat;

  HostSpawnRequest rq;
  rq.program = host;
  rq.tail = std::string(tail.substr(0, kMaxTail));
  std::size_t cr = rq.tail.find('\r');
  if (cr != std::string::npos) rq.tail.resize(cr);
  rq.argv.push_back(host);
  for (std::string& a : HostArgsFromTail(rq.tail)) rq.argv.push_back(std::move(a));
  rq.env = HostEnvFromBlock(environment ? *environment : EnvironmentBlock());
  rq.cwd = HostCurrentDir();
  SetStandardHandles(rq);
  KeepConsoleEncodingForOwnOutput(rq);
  rq.stdinPrefix = pc::TakePendingKeys();
  pc::ReleaseKeyboardTerminal();  // the child gets the terminal in its normal mode
  // DOS-layer descendants share the session (current directories, master
  // environment); what the child changed there is read back after it ends.
  // An empty value tells a DOS-layer child that its changes would be lost.
  rq.env.push_back("DOSSESSION=" + SessionForChild());
  // DOS children inherit the device behind a handle: a stand-in unpacker
  // asks whether its output goes to the printer (QX's print lines).
  if (StandardOutputIsPrinter()) rq.env.push_back("DOSSTDPRN=1");

  u16 word = 0;
  err = SpawnHost(rq, word);
  ReloadSession();
  if (err != kOk) return err;
  lastReturnCode = word;
  return kOk;
}

u16 GetReturnCode() {
  u16 word = lastReturnCode;
  lastReturnCode = 0;
  return word;
}

}  // namespace dos
