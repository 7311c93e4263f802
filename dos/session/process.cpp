// The process record: command tail, program path, environment and its
// block, DOS version, host arguments.
#include "dos/session/process.h"

#include <cstring>

#include "dos/files/files.h"
#include "dos/files/handles.h"
#include "dos/text/cp437.h"

namespace dos {
namespace {

std::string g_tail;
std::string g_programPath;
std::vector<std::string> g_vars;
std::vector<u8> g_block;
u8 g_versionMajor = 6, g_versionMinor = 22;
bool g_stdoutWasPrinter = false;            // the DOS parent's standard output was PRN
std::vector<HostArgument> g_hostArguments;  // started from a Linux program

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

}  // namespace

void RecordStart(std::string tail, std::string programPath, std::vector<std::string> variables,
                 std::vector<HostArgument> hostArguments, bool stdoutWasPrinter) {
  g_tail = std::move(tail);
  g_programPath = std::move(programPath);
  g_vars = std::move(variables);
  g_hostArguments = std::move(hostArguments);
  g_stdoutWasPrinter = stdoutWasPrinter;
  RebuildBlock();
}

bool EntrySets(const std::string& entry, const char* name) {
  size_t n = std::strlen(name);
  return entry.size() > n && entry.compare(0, n, name) == 0 && entry[n] == '=';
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
    if (EntrySets(v, name)) {
      value = v.substr(std::strlen(name) + 1);
      return true;
    }
  }
  return false;
}

void SetEnv(const char* name, const char* value) {
  for (size_t i = 0; i < g_vars.size(); ++i) {
    if (EntrySets(g_vars[i], name)) {
      g_vars.erase(g_vars.begin() + static_cast<long>(i));
      break;
    }
  }
  if (value && *value) g_vars.push_back(std::string(name) + "=" + value);
  RebuildBlock();
}

const std::vector<std::string>& EnvironmentVariables() { return g_vars; }

const std::string& ProgramPath() { return g_programPath; }

std::vector<std::string> EntriesFromBlock(const std::vector<u8>& block) {
  std::vector<std::string> entries;
  std::size_t i = 0;
  while (i < block.size() && block[i] != 0) {
    std::size_t start = i;
    while (i < block.size() && block[i] != 0) ++i;
    entries.emplace_back(reinterpret_cast<const char*>(block.data()) + start, i - start);
    ++i;  // the entry's NUL
  }
  return entries;
}

std::vector<u8> BlockFromEntries(const std::vector<std::string>& entries) {
  std::vector<u8> block;
  for (const std::string& e : entries) {
    if (e.empty()) continue;
    block.insert(block.end(), e.begin(), e.end());
    block.push_back(0);
  }
  if (block.empty()) block.push_back(0);
  block.push_back(0);
  return block;
}

void GetVersion(u8& major, u8& minor) {
  major = g_versionMajor;
  minor = g_versionMinor;
}

void SetVersion(u8 major, u8 minor) {
  g_versionMajor = major;
  g_versionMinor = minor;
}

}  // namespace dos
