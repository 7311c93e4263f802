// Start-up: the process record from the host (tail, program path, DOS
// environment), the session, the emulated PC and the exit handling.
#include "dos/exec/startup.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "dos/files/terminate.h"
#include "dos/names/drive_table.h"
#include "dos/names/drives.h"
#include "dos/pc/machine_link.h"
#include "dos/session/process.h"
#include "dos/session/session.h"
#include "dos/text/cp437.h"

extern char** environ;

namespace dos {
namespace {

// A host path or name of an existing directory, written the Linux way (no
// "\", no drive): "out", "./out", "/tmp/x".
bool IsHostDirectoryArgument(const char* arg) {
  const std::string a = arg;
  if (a.empty() || a.find('\\') != std::string::npos || (a.size() >= 2 && a[1] == ':')) return false;
  struct stat st;
  return stat(arg, &st) == 0 && S_ISDIR(st.st_mode);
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

}  // namespace

void Startup(int argc, char** argv, HostArguments hostArguments) {
  pc::ConnectMachine();  // before the first name is resolved or byte shown
  Drive(0);              // the drive table and start directory come from now
  std::string exe = HostExecutable();
  std::string programPath;
  if (exe.empty() || !HostToDos(exe, programPath)) programPath.clear();

  std::string tail;
  std::vector<HostArgument> arguments;
  bool stdoutWasPrinter = false;
  const char* dosTail = getenv("DOSTAIL");
  const char* tailPid = getenv("DOSTAILPID");
  if (dosTail && tailPid && std::strtol(tailPid, nullptr, 10) == static_cast<long>(getpid()) && *tailPid) {
    tail = dosTail;
    const char* printer = getenv("DOSSTDPRN");
    stdoutWasPrinter = printer && printer[0] == '1';
  } else {
    for (int i = 1; i < argc; ++i) {
      HostArgument a;
      a.typed = Cp437FormOfHostText(argv[i]);
      a.word = hostArguments == HostArguments::kDosNames ? DosFormOfHostArgument(argv[i]) : a.typed;
      a.isDirectory = IsHostDirectoryArgument(argv[i]);
      tail += " " + a.word;
      arguments.push_back(std::move(a));
    }
  }

  std::vector<std::string> vars;
  bool haveComspec = false;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    size_t eq = entry.find('=');
    if (eq == 0 || eq == std::string::npos) continue;
    if (EntrySets(entry, "DOSTAIL") || EntrySets(entry, "DOSTAILPID") || EntrySets(entry, "DOSSESSION") ||
        EntrySets(entry, "DOSSTDPRN"))
      continue;
    std::string name = entry.substr(0, eq), value = entry.substr(eq + 1);
    if (name == "PATH") {
      value = DosPathList(value);
    } else if (name == "COMSPEC") {
      haveComspec = true;
      std::string dos;
      if (!value.empty() && value[0] == '/' && HostToDos(value, dos)) value = dos;
    } else {
      value = Cp437FormOfHostText(value);
    }
    vars.push_back(name + "=" + value);
  }
  std::string standIns = exe.empty() ? std::string() : StandInDir(exe);
  if (!standIns.empty()) {
    bool havePath = false;
    for (std::string& v : vars) {
      if (EntrySets(v, "PATH")) {
        v = "PATH=" + WithDirFirst(v.substr(5), standIns);
        havePath = true;
      }
    }
    if (!havePath) vars.push_back("PATH=" + standIns);
  }
  if (!haveComspec && !exe.empty()) {
    std::string comspec = DefaultComspec(exe);
    if (!comspec.empty()) vars.push_back("COMSPEC=" + comspec);
  }
  RecordStart(std::move(tail), std::move(programPath), std::move(vars), std::move(arguments), stdoutWasPrinter);
  AttachSession();
  if (SessionIsInherited()) AdoptSessionDirectoryNames();
  EndEveryWayThroughExitActions();
}

}  // namespace dos
