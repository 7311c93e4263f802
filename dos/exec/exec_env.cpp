// DOS environment block <-> host environment entries for a child.
#include <string>
#include <vector>

#include "dos/exec/exec.h"
#include "dos/names/drives.h"
#include "dos/session/process.h"
#include "dos/text/cp437.h"

namespace dos {

namespace {

// PATH=C:\BIN;D:\TOOLS -> PATH=/usr/bin:/tmp/tools
std::string HostPathList(const std::string& dosList) {
  std::string out;
  std::size_t i = 0;
  while (i <= dosList.size()) {
    std::size_t semi = dosList.find(';', i);
    if (semi == std::string::npos) semi = dosList.size();
    std::string entry = dosList.substr(i, semi - i);
    while (entry.size() > 3 && (entry.back() == '\\' || entry.back() == '/')) entry.pop_back();
    std::string host;
    if (!entry.empty() && ResolveToHost(entry.c_str(), host, true) == kOk) {
      if (!out.empty()) out += ':';
      out += host;
    }
    i = semi + 1;
  }
  return out;
}

}  // namespace

std::vector<std::string> HostEnvFromBlock(const std::vector<u8>& block) {
  std::vector<std::string> env;
  for (std::string entry : EntriesFromBlock(block)) {
    // Values go back to the host's UTF-8, the form start-up took them from.
    std::size_t eq = entry.find('=');
    if (entry.rfind("PATH=", 0) == 0) entry = "PATH=" + HostPathList(entry.substr(5));
    else if (eq != std::string::npos) entry = entry.substr(0, eq + 1) + Cp437ToUtf8(entry.substr(eq + 1));
    env.push_back(entry);
  }
  return env;
}

}  // namespace dos
