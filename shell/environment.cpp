#include "shell/environment.h"

#include "common/strings.h"
#include "dos/exec/exec.h"
#include "dos/session/process.h"
#include "dos/session/session.h"
#include "shell/shell_state.h"

namespace {

std::string UpperName(const std::string& name) {
  std::string up = name;
  for (char& c : up) c = static_cast<char>(UpCase437(static_cast<std::uint8_t>(c)));
  return up;
}

int FindVar(const std::string& upperName) {
  for (std::size_t i = 0; i < shell.env.size(); ++i) {
    const std::string& e = shell.env[i];
    if (e.size() > upperName.size() && e[upperName.size()] == '=' && e.compare(0, upperName.size(), upperName) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void LoadEnvironment() { shell.env = dos::EntriesFromBlock(dos::EnvironmentBlock()); }

bool GetVar(const std::string& name, std::string& value) {
  int i = FindVar(UpperName(name));
  if (i < 0) return false;
  const std::string& e = shell.env[static_cast<std::size_t>(i)];
  value = e.substr(e.find('=') + 1);
  return true;
}

std::size_t EnvironmentSize() {
  std::size_t n = 1;
  for (const std::string& e : shell.env) n += e.size() + 1;
  return n;
}

bool SetVar(const std::string& name, const std::string& value) {
  std::string up = UpperName(name);
  int i = FindVar(up);
  std::size_t oldSize = i < 0 ? 0 : shell.env[static_cast<std::size_t>(i)].size() + 1;
  if (value.empty()) {
    if (i >= 0) shell.env.erase(shell.env.begin() + i);
    PublishEnvironment();
    return true;
  }
  std::string entry = up + "=" + value;
  if (EnvironmentSize() - oldSize + entry.size() + 1 > shell.envLimit) return false;
  if (i >= 0) shell.env[static_cast<std::size_t>(i)] = entry;
  else shell.env.push_back(entry);
  PublishEnvironment();
  return true;
}

void PublishEnvironment() {
  // The root interpreter's environment is the master environment.
  if (!dos::SessionIsInherited()) dos::SetMasterEnvironmentEntries(shell.env);
}

std::vector<dos::u8> EnvironmentForChild() { return dos::BlockFromEntries(shell.env); }

void AfterChild() {
  // Exec has re-read the session (current directories, master environment);
  // the root interpreter takes the master environment a child left as its own.
  if (!dos::SessionIsInherited()) shell.env = dos::MasterEnvironmentEntries();
}

void UseMasterEnvironment(std::size_t requestedSize) {
  if (dos::SessionIsInherited()) return;
  if (requestedSize)
    dos::SetMasterEnvironmentSize(static_cast<dos::u16>(requestedSize > 32768 ? 32768 : requestedSize));
  shell.env = dos::MasterEnvironmentEntries();
  shell.envLimit = dos::MasterEnvironmentBlock().size();
}
