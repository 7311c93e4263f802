// DOS environment block <-> host environment entries for a child.
#include <string>
#include <vector>

#include "dos/text/cp437.h"
#include "dos/names/drives.h"
#include "dos/exec/exec.h"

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

std::vector<std::string> HostEnvFromBlock(const std::vector<u8>& block) {
  std::vector<std::string> env;
  for (std::string entry : EntriesFromBlock(block)) {
    // Values go back to the host's UTF-8, the form start-up took them from.
    std::size_t eq = entry.find('=');
    if (entry.rfind("PATH=", 0) == 0)
      entry = "PATH=" + HostPathList(entry.substr(5));
    else if (eq != std::string::npos)
      entry = entry.substr(0, eq + 1) + Cp437ToUtf8(entry.substr(eq + 1));
    env.push_back(entry);
  }
  return env;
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

}  // namespace dos
