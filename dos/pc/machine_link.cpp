// The hooks through which the DOS services reach the emulated PC.
#include "dos/pc/machine_link.h"

#include <string_view>

#include "dos/machine_hooks.h"
#include "dos/pc/breaks.h"
#include "dos/pc/profile.h"
#include "dos/pc/screen.h"

namespace dos::pc {

void ConnectMachine() {
  MachineHooks& hooks = InstalledMachineHooks();
  hooks.longNamesOffered = [] { return Profile().longNames; };
  hooks.checkBreak = &CheckBreak;
  hooks.followConsole = &ScreenFollowConsole;
}

}  // namespace dos::pc
