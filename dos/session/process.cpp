#include "dos/session/process.h"
#include "dos/session/session.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>

#include "dos/files/console.h"
#include "dos/text/cp437.h"
#include "dos/files/devices.h"
#include "dos/names/drive_table.h"
#include "dos/names/drives.h"
#include "dos/files/files.h"
#include "dos/files/handles.h"

extern char** environ;

namespace dos {
namespace {

std::string g_tail;
std::string g_programPath;
std::vector<std::string> g_vars;
std::vector<u8> g_block;
std::vector<ExitAction> g_exitActions;
u8 g_versionMajor = 6, g_versionMinor = 22;
bool g_terminating = false;
bool g_stdoutWasPrinter = false;  // the DOS parent's standard output was PRN
std::vector<HostArgument> g_hostArguments;  // started from a Linux program

// A host path or name of an existing directory, written the Linux way (no
// "\", no drive): "out", "./out", "/tmp/x".
bool IsHostDirectoryArgument(const char* arg) {
  const std::string a = arg;
  if (a.empty() || a.find('\\') != std::string::npos || (a.size() >= 2 && a[1] == ':')) return false;
  struct stat st;
  return stat(arg, &st) == 0 && S_ISDIR(st.st_mode);
}

// Host text (UTF-8) in code page 437 where it has a CP437 form.
std::string ToDosText(const std::string& host) {
  std::string cp;
  return Utf8ToCp437(host, cp) ? cp : host;
}

std::string HostExecutable() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  return std::string(buf, static_cast<size_t>(n));
}

std::string HostDirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DosPathList(const std::string& hostList) {
  std::string out;
  size_t pos = 0;
  while (pos <= hostList.size()) {
    size_t next = hostList.find(':', pos);
    if (next == std::string::npos) next = hostList.size();
    std::string dir = hostList.substr(pos, next - pos);
    std::string dos;
    if (!dir.empty() && HostToDos(dir, dos)) out += out.empty() ? dos : ";" + dos;
    pos = next + 1;
  }
  return out;
}

std::string DefaultComspec(const std::string& exe) {
  std::string dos;
  if (!HostToDos(HostDirOf(exe) + "/dosshell", dos)) return std::string();
  size_t slash = dos.rfind('\\');
  if (dos.find('.', slash) == std::string::npos) dos += ".EXE";
  return dos;
}

// The stand-in unpackers installed with the programs: programs in
// <prefix>/bin find them in <prefix>/lib/quexor/unpack. Its DOS name, or
// empty when the directory is not there.
std::string StandInDir(const std::string& exe) {
  std::string dir = HostDirOf(HostDirOf(exe)) + "/lib/quexor/unpack";
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
  std::string dos;
  return HostToDos(dir, dos) ? dos : std::string();
}

// A DOS path list with dir as its first entry (an entry equal to dir that
// stands further on is left where it is).
std::string WithDirFirst(const std::string& list, const std::string& dir) {
  if (list == dir || list.rfind(dir + ";", 0) == 0) return list;
  return list.empty() ? dir : dir + ";" + list;
}

void RebuildBlock() {
  g_block.clear();
  for (const std::string& v : g_vars) {
    g_block.insert(g_block.end(), v.begin(), v.end());
    g_block.push_back(0);
  }
  if (g_vars.empty()) g_block.push_back(0);
  g_block.push_back(0);
  g_block.push_back(1);
  g_block.push_back(0);
  g_block.insert(g_block.end(), g_programPath.begin(), g_programPath.end());
  g_block.push_back(0);
}

bool NameIs(const std::string& entry, const char* name) {
  size_t n = std::strlen(name);
  return entry.size() > n && entry.compare(0, n, name) == 0 && entry[n] == '=';
}

void RunExitActions() {
  while (!g_exitActions.empty()) {
    ExitAction a = g_exitActions.back();
    g_exitActions.pop_back();
    a();
  }
}

// A normal return from main: the exit actions, then the printer command
// gets the end of its input and is waited for (every handle that may hold
// its pipe is closed first).
void FinishAtExit() {
  FlushConsoleOutput();
  RunExitActions();
  HoldConsoleOutput(false);
  CloseAllHandles();
  ClosePrinter();
}

[[noreturn]] void OnRunTimeError() {
  FlushConsoleOutput();
  RunExitActions();
  std::abort();
}

}  // namespace

void Startup(int argc, char** argv, HostArguments hostArguments) {
  Drive(0);  // the drive table and start directory come from now
  std::string exe = HostExecutable();
  if (exe.empty() || !HostToDos(exe, g_programPath)) g_programPath.clear();

  g_hostArguments.clear();
  const char* tail = getenv("DOSTAIL");
  const char* tailPid = getenv("DOSTAILPID");
  if (tail && tailPid && std::strtol(tailPid, nullptr, 10) == static_cast<long>(getpid()) && *tailPid) {
    g_tail = tail;
    const char* printer = getenv("DOSSTDPRN");
    g_stdoutWasPrinter = printer && printer[0] == '1';
  } else {
    g_tail.clear();
    for (int i = 1; i < argc; ++i) {
      HostArgument a;
      a.typed = ToDosText(argv[i]);
      a.word = hostArguments == HostArguments::kDosNames ? DosFormOfHostArgument(argv[i]) : a.typed;
      a.isDirectory = IsHostDirectoryArgument(argv[i]);
      g_tail += " " + a.word;
      g_hostArguments.push_back(std::move(a));
    }
  }

  g_vars.clear();
  bool haveComspec = false;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    size_t eq = entry.find('=');
    if (eq == 0 || eq == std::string::npos) continue;
    if (NameIs(entry, "DOSTAIL") || NameIs(entry, "DOSTAILPID") || NameIs(entry, "DOSSESSION") ||
        NameIs(entry, "DOSSTDPRN"))
      continue;
    std::string name = entry.substr(0, eq), value = entry.substr(eq + 1);
    if (name == "PATH") {
      value = DosPathList(value);
    } else if (name == "COMSPEC") {
      haveComspec = true;
      std::string dos;
      if (!value.empty() && value[0] == '/' && HostToDos(value, dos)) value = dos;
    } else {
      value = ToDosText(value);
    }
    g_vars.push_back(name + "=" + value);
  }
  std::string standIns = exe.empty() ? std::string() : StandInDir(exe);
  if (!standIns.empty()) {
    bool havePath = false;
    for (std::string& v : g_vars) {
      if (NameIs(v, "PATH")) {
        v = "PATH=" + WithDirFirst(v.substr(5), standIns);
        havePath = true;
      }
    }
    if (!havePath) g_vars.push_back("PATH=" + standIns);
  }
  if (!haveComspec && !exe.empty()) {
    std::string comspec = DefaultComspec(exe);
    if (!comspec.empty()) g_vars.push_back("COMSPEC=" + comspec);
  }
  RebuildBlock();
  AttachSession();
  if (SessionIsInherited()) AdoptSessionDirectoryNames();

  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    std::set_terminate(OnRunTimeError);
    std::atexit(FinishAtExit);
  }
}

const HostArgument* HostArgumentOf(const std::string& word) {
  const std::string upper = Cp437UpperText(word);
  for (const HostArgument& a : g_hostArguments)
    if (Cp437UpperText(a.word) == upper) return &a;
  return nullptr;
}

const std::string& CommandTail() { return g_tail; }

bool StandardOutputIsPrinter() {
  if (HandleIsPrinter(1)) return true;
  int fd = HostFdOfHandle(1);
  return g_stdoutWasPrinter && fd == 1;
}

const std::vector<u8>& EnvironmentBlock() {
  if (g_block.empty()) RebuildBlock();
  return g_block;
}

bool GetEnv(const char* name, std::string& value) {
  for (const std::string& v : g_vars) {
    if (NameIs(v, name)) {
      value = v.substr(std::strlen(name) + 1);
      return true;
    }
  }
  return false;
}

void SetEnv(const char* name, const char* value) {
  for (size_t i = 0; i < g_vars.size(); ++i) {
    if (NameIs(g_vars[i], name)) {
      g_vars.erase(g_vars.begin() + static_cast<long>(i));
      break;
    }
  }
  if (value && *value) g_vars.push_back(std::string(name) + "=" + value);
  RebuildBlock();
}

const std::vector<std::string>& EnvironmentVariables() { return g_vars; }

const std::string& ProgramPath() { return g_programPath; }

void GetVersion(u8& major, u8& minor) {
  major = g_versionMajor;
  minor = g_versionMinor;
}

void SetVersion(u8 major, u8 minor) {
  g_versionMajor = major;
  g_versionMinor = minor;
}

void AddExitAction(ExitAction action) {
  if (action) g_exitActions.push_back(action);
}

void Terminate(u8 code) {
  if (g_terminating) _exit(code);
  g_terminating = true;
  FinishAtExit();
  std::exit(code);
}

}  // namespace dos
