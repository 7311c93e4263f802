// The session file shared by the DOS-layer processes of one tree: made,
// joined, written through and re-read; removed by its root.
#include "dos/session/session.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dos/files/terminate.h"
#include "dos/names/state.h"
#include "dos/session/fatal_signals.h"
#include "dos/session/process.h"

namespace dos {
namespace {

constexpr char kMagic[8] = {'Q', 'X', 'S', 'E', 'S', 'S', 'N', '1'};
constexpr const char* kDirPrefix = "qxsession.";  // + root pid + "." + random
constexpr const char* kFileName = "session";
constexpr u16 kDefaultFree = 512;  // free bytes a root's block gets by default
constexpr u16 kMaxBlock = 32768;   // DOS's limit for an environment block

// Session state as it stands in the session file.
struct Snapshot {
  u32 rootPid = 0;
  u8 drive = 2;
  std::array<std::string, 26> dirs;
  std::vector<u8> env;  // the master environment block, fixed size
};

std::string TempDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = (tmp && *tmp) ? tmp : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

void Complain(const std::string& what, int err) {
  std::string line = "DOS session: " + what + ": " + std::strerror(err) + "\n";
  ssize_t ignored = write(2, line.data(), line.size());
  (void)ignored;
}

bool ProcessAlive(u32 pid) {
  if (pid == 0) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void PutU16(std::string& out, u16 v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& out, u32 v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Encode(const Snapshot& s) {
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, s.rootPid);
  out.push_back(static_cast<char>(s.drive));
  for (const std::string& d : s.dirs) {
    std::size_t n = d.size() > 255 ? 255 : d.size();
    out.push_back(static_cast<char>(n));
    out.append(d, 0, n);
  }
  PutU16(out, static_cast<u16>(s.env.size()));
  out.append(reinterpret_cast<const char*>(s.env.data()), s.env.size());
  return out;
}

bool Decode(const std::string& in, Snapshot& s) {
  std::size_t p = 0;
  auto need = [&](std::size_t n) { return p + n <= in.size(); };
  if (!need(sizeof kMagic) || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0) return false;
  p = sizeof kMagic;
  if (!need(5)) return false;
  s.rootPid = 0;
  for (int i = 0; i < 4; ++i) s.rootPid |= static_cast<u32>(static_cast<u8>(in[p + i])) << (8 * i);
  p += 4;
  s.drive = static_cast<u8>(in[p++]);
  for (std::string& d : s.dirs) {
    if (!need(1)) return false;
    std::size_t n = static_cast<u8>(in[p++]);
    if (!need(n)) return false;
    d.assign(in, p, n);
    p += n;
  }
  if (!need(2)) return false;
  std::size_t size = static_cast<u8>(in[p]) | (static_cast<std::size_t>(static_cast<u8>(in[p + 1])) << 8);
  p += 2;
  if (!need(size)) return false;
  s.env.assign(in.begin() + static_cast<std::ptrdiff_t>(p), in.begin() + static_cast<std::ptrdiff_t>(p + size));
  return s.drive < 26;
}

// A directory that only this user can enter: ours, and no access for others.
bool IsPrivateDir(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// Reads a session file: never through a link, and only a regular file of
// ours in a private directory that no one else may write.
bool ReadSessionFile(const std::string& path, std::string& out) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  struct stat dirSt;
  if (lstat(path.substr(0, slash).c_str(), &dirSt) != 0 || !IsPrivateDir(dirSt)) return false;
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 022) != 0) {
    close(fd);
    return false;
  }
  out.clear();
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return true;
}

// Writes through a new file of this process's own (created exclusively,
// never through a link) and renames it over the session file, so a reader
// never sees half a file.
bool WriteSessionFile(const std::string& path, const std::string& data) {
  std::string tmp = path + "." + std::to_string(getpid()) + ".new";
  unlink(tmp.c_str());
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      unlink(tmp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0 || rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    unlink(tmp.c_str());
    errno = err;
    return false;
  }
  return true;
}

// Offset of the zero byte that ends the entry sequence of a block.
std::size_t EntriesEnd(const std::vector<u8>& block) {
  std::size_t p = 0;
  while (p < block.size() && block[p] != 0) {
    while (p < block.size() && block[p] != 0) ++p;
    ++p;
  }
  return p < block.size() ? p : block.size();
}

// Builds a block of the given size from entries; entries that no longer fit
// are left out, like a DOS block that is full.
std::vector<u8> BlockOf(const std::vector<std::string>& entries, std::size_t size) {
  std::vector<u8> block(size, 0);
  std::size_t p = 0;
  for (const std::string& e : entries) {
    if (p + e.size() + 2 > size) break;
    std::memcpy(block.data() + p, e.data(), e.size());
    p += e.size() + 1;
  }
  return block;
}

// The session of this process: the snapshot, where it is stored, and
// whether this process is its root.
struct Session {
  bool attached = false;   // a session file is in use
  bool inherited = false;  // joined another root's session
  bool envReady = false;
  bool unwritable = false;  // changes cannot reach the session (see header)
  bool complained = false;
  u16 requestedSize = 0;
  std::string path;  // <dir>/session
  std::string dir;   // the private directory (root only)
  Snapshot snap;
};

Session& Current() {
  static Session s;
  return s;
}

void Save() {
  Session& s = Current();
  if (!s.attached) return;
  if (!WriteSessionFile(s.path, Encode(s.snap))) {
    if (!s.unwritable) Complain("cannot write " + s.path, errno);
    s.unwritable = true;
  }
}

// The root's file and directory, in fixed buffers, so that the signal
// handler can remove them without allocating.
char g_ownFile[4096];
char g_ownTemp[4096];
char g_ownDir[4096];

void RemoveOwnFilesNow() {  // async-signal-safe
  if (g_ownFile[0]) unlink(g_ownFile);
  if (g_ownTemp[0]) unlink(g_ownTemp);
  if (g_ownDir[0]) rmdir(g_ownDir);
}

void RemoveOwnFile() {
  Session& s = Current();
  if (s.attached && !s.inherited) {
    RemoveSignalCleanup(&RemoveOwnFilesNow);
    RemoveOwnFilesNow();
    g_ownFile[0] = g_ownTemp[0] = g_ownDir[0] = 0;
    s.attached = false;
  }
}

bool CopyToBuffer(char* buf, std::size_t size, const std::string& text) {
  if (text.size() >= size) return false;
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return true;
}

// Removes the session directories of roots that are gone: only directories
// of this user, entered without following a link, and only their files.
void RemoveStaleSessions() {
  std::string tmp = TempDirectory();
  DIR* d = opendir(tmp.c_str());
  if (!d) return;
  std::size_t prefixLen = std::strlen(kDirPrefix);
  while (dirent* e = readdir(d)) {
    if (std::strncmp(e->d_name, kDirPrefix, prefixLen) != 0) continue;
    char* end = nullptr;
    unsigned long pid = std::strtoul(e->d_name + prefixLen, &end, 10);
    if (end == e->d_name + prefixLen || *end != '.' || ProcessAlive(static_cast<u32>(pid))) continue;
    std::string path = tmp + "/" + e->d_name;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    DIR* inner = (fstat(fd, &st) == 0 && IsPrivateDir(st)) ? fdopendir(fd) : nullptr;
    if (!inner) {
      close(fd);
      continue;
    }
    while (dirent* f = readdir(inner)) {
      if (std::strcmp(f->d_name, ".") == 0 || std::strcmp(f->d_name, "..") == 0) continue;
      unlinkat(dirfd(inner), f->d_name, 0);
    }
    closedir(inner);
    rmdir(path.c_str());
  }
  closedir(d);
}

// Creates the root's private session directory and its file. False (with a
// message) when that cannot be done.
bool CreateSessionFiles(Session& s) {
  std::string tmpl = TempDirectory() + "/" + kDirPrefix + std::to_string(getpid()) + ".XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) {  // mode 0700
    Complain("cannot create a private directory in " + TempDirectory(), errno);
    return false;
  }
  s.dir = buf.data();
  s.path = s.dir + "/" + kFileName;
  if (!CopyToBuffer(g_ownDir, sizeof g_ownDir, s.dir) || !CopyToBuffer(g_ownFile, sizeof g_ownFile, s.path) ||
      !CopyToBuffer(g_ownTemp, sizeof g_ownTemp, s.path + "." + std::to_string(getpid()) + ".new")) {
    rmdir(s.dir.c_str());
    Complain("temporary directory name too long", ENAMETOOLONG);
    return false;
  }
  AddSignalCleanup(&RemoveOwnFilesNow);
  if (!WriteSessionFile(s.path, Encode(s.snap))) {
    Complain("cannot write " + s.path, errno);
    RemoveOwnFilesNow();
    RemoveSignalCleanup(&RemoveOwnFilesNow);
    g_ownFile[0] = g_ownTemp[0] = g_ownDir[0] = 0;
    return false;
  }
  return true;
}

// The shared state backed by the session snapshot; every change is written
// through to the file.
class SessionState : public SharedState {
 public:
  u8 CurrentDrive() override { return Current().snap.drive; }
  void SetCurrentDrive(u8 drive) override {
    if (drive >= 26) return;
    Current().snap.drive = drive;
    Save();
  }
  std::string CurrentDir(u8 drive) override { return drive < 26 ? Current().snap.dirs[drive] : std::string(); }
  void SetCurrentDir(u8 drive, const std::string& dir) override {
    if (drive >= 26) return;
    Current().snap.dirs[drive] = dir;
    Save();
  }
};

SessionState& TheSessionState() {
  static SessionState state;
  return state;
}

// The root's first master environment: its own variables in a block with
// room to spare (or of the requested size when that holds them).
void PrepareRootEnvironment() {
  Session& s = Current();
  if (s.envReady) return;
  const std::vector<u8>& own = EnvironmentBlock();
  std::size_t used = EntriesEnd(own) + 1;
  std::size_t size = s.requestedSize ? s.requestedSize : used + kDefaultFree;
  if (size < used) size = used;
  size = (size + 15) & ~static_cast<std::size_t>(15);
  if (size > kMaxBlock) size = kMaxBlock;
  s.snap.env = BlockOf(EntriesFromBlock(own), size);
  s.envReady = true;
}

}  // namespace

void AttachSession() {
  Session& s = Current();
  const char* name = std::getenv("DOSSESSION");
  if (!name) return;
  // Named but empty: the parent could not make a session for this child.
  if (!*name) {
    s.unwritable = true;
    return;
  }
  Snapshot snap;
  std::string data;
  errno = 0;
  bool read = ReadSessionFile(name, data);
  if (!read && errno == ENOENT) return;  // removed by a root that ended
  if (!read || !Decode(data, snap)) {
    s.unwritable = true;
    Complain(std::string("cannot join ") + name, errno ? errno : EINVAL);
    return;
  }
  if (!ProcessAlive(snap.rootPid)) return;  // left over from a root that ended
  s.path = name;
  s.snap = std::move(snap);
  s.attached = true;
  s.inherited = true;
  s.envReady = true;
  InstallSharedState(&TheSessionState());
}

bool SessionIsInherited() { return Current().inherited; }

bool SessionWritable() { return !Current().unwritable; }

void SetMasterEnvironmentSize(u16 bytes) { Current().requestedSize = bytes; }

std::vector<u8>& MasterEnvironmentBlock() {
  PrepareRootEnvironment();
  return Current().snap.env;
}

bool CommitMasterEnvironment() {
  Save();
  return SessionWritable();
}

std::string SessionForChild() {
  Session& s = Current();
  if (s.attached) {
    Save();
    return s.unwritable ? std::string() : s.path;
  }
  if (s.inherited || s.unwritable) return std::string();
  PrepareRootEnvironment();
  RemoveStaleSessions();
  SharedState& local = LocalState();
  s.snap.rootPid = static_cast<u32>(getpid());
  s.snap.drive = local.CurrentDrive();
  for (u8 d = 0; d < 26; ++d) s.snap.dirs[d] = local.CurrentDir(d);
  if (!CreateSessionFiles(s)) {
    s.unwritable = true;
    return std::string();
  }
  s.attached = true;
  s.inherited = false;
  InstallSharedState(&TheSessionState());
  // Runs on every way out, a return from main included (start-up hooks the
  // exit actions into the C run time); a kill signal removes them too.
  AddExitAction(&RemoveOwnFile);
  return s.path;
}

void ReloadSession() {
  Session& s = Current();
  if (!s.attached) return;
  Snapshot snap;
  std::string data;
  if (!ReadSessionFile(s.path, data) || !Decode(data, snap)) return;
  s.snap = std::move(snap);
}

std::vector<std::string> MasterEnvironmentEntries() { return EntriesFromBlock(MasterEnvironmentBlock()); }

void SetMasterEnvironmentEntries(const std::vector<std::string>& entries) {
  std::vector<u8>& block = MasterEnvironmentBlock();
  block = BlockOf(entries, block.size());
  CommitMasterEnvironment();
}

}  // namespace dos
