// The one emulated PC of the process: built from the profile on first use,
// rebuilt by ResetMachine.
#include "dos/pc/machine_state.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include "dos/pc/machine_link.h"
#include "dos/session/process.h"

namespace dos::pc {
namespace {

std::unique_ptr<MachineState> g_machine;

void Build(MachineState& m) {
  ConnectMachine();  // the DOS services ask this machine from now on
  SetVersion(m.profile.dosMajor, m.profile.dosMinor);
  // 64 KB of slack past the end: a copy that runs over FFFF:FFFF lands in
  // it instead of in the host heap. All zero, fresh from the host.
  m.memory = decltype(m.memory)();
  m.memory.resize(kAddressSpaceSize + 0x10000);
  BuildLowMemory(m);
  LoadChildKeys();  // before the environment is copied into the arena
  BuildExpandedMemory(m);
  BuildExtendedMemory(m);
  BuildArena(m);
  BuildScreen(m);
}

// DOSMACHINE, parsed once; its problems are reported once on standard error.
const MachineProfile& ProfileFromHost() {
  static const MachineProfile profile = [] {
    const char* text = std::getenv("DOSMACHINE");
    std::string problems;
    MachineProfile p = ParseProfile(text ? text : "", problems);
    if (!problems.empty()) {
      ssize_t ignored = write(2, problems.data(), problems.size());
      (void)ignored;
    }
    return p;
  }();
  return profile;
}

// The DOS version is the profile's from the program's first instruction on.
const bool g_versionApplied = [] {
  SetVersion(ProfileFromHost().dosMajor, ProfileFromHost().dosMinor);
  return true;
}();

}  // namespace

MachineState& Machine() {
  if (!g_machine) {
    g_machine = std::make_unique<MachineState>();
    g_machine->profile = ProfileFromHost();
    Build(*g_machine);
  }
  return *g_machine;
}

const MachineProfile& Profile() { return Machine().profile; }

void ResetMachine(const MachineProfile& profile) {
  const MachineProfile wanted = profile;  // may be Profile() itself
  if (!g_machine) g_machine = std::make_unique<MachineState>();
  *g_machine = MachineState{};
  g_machine->profile = wanted;
  Build(*g_machine);
}

}  // namespace dos::pc
