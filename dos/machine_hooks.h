// What the DOS services ask of the emulated PC (dos/pc). The PC is built on
// the services, so they reach it only through these hooks, which it
// installs when a program starts (pc::ConnectMachine, called by Startup)
// and whenever its machine is built. Unset, the services act as on a PC
// that offers long names and shows no screen of its own.
#pragma once
#include <string_view>

namespace dos {

struct MachineHooks {
  // DOS offers the long-name services (the profile's lfn switch).
  bool (*longNamesOffered)() = nullptr;
  // Console output is a Ctrl-C check point, as in DOS.
  void (*checkBreak)() = nullptr;
  // Console bytes were written: the BIOS cursor follows the terminal.
  void (*followConsole)(std::string_view bytes) = nullptr;
};

inline MachineHooks& InstalledMachineHooks() {
  static MachineHooks hooks;
  return hooks;
}

inline bool MachineOffersLongNames() {
  bool (*offered)() = InstalledMachineHooks().longNamesOffered;
  return !offered || offered();
}

inline void MachineCheckBreak() {
  if (void (*check)() = InstalledMachineHooks().checkBreak) check();
}

inline void MachineFollowConsole(std::string_view bytes) {
  if (void (*follow)(std::string_view) = InstalledMachineHooks().followConsole) follow(bytes);
}

}  // namespace dos
