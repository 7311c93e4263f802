// The emulated PC reaches the DOS services below it only through the hooks
// it installs: its profile decides whether the drives offer long names, and
// console output is a Ctrl-C check point. Building the machine installs them,
// and so does start-up, before anything of the machine is used.
#include <gtest/gtest.h>

#include "dos/exec/startup.h"
#include "dos/files/console.h"
#include "dos/machine_hooks.h"
#include "dos/names/drives.h"
#include "dos/pc/breaks.h"
#include "pc_fixture.h"

namespace {

using dos::pc::MachineProfile;

class MachineLinkTest : public PcTest {
 protected:
  static MachineProfile WithoutLongNames() {
    MachineProfile p;
    p.longNames = false;
    return p;
  }
};

constexpr dos::u8 kDriveC = 2;

TEST_F(MachineLinkTest, TheProfileDecidesWhetherDrivesOfferLongNames) {
  EXPECT_TRUE(dos::DriveHasLongNames(kDriveC));
  Boot(WithoutLongNames());
  EXPECT_FALSE(dos::DriveHasLongNames(kDriveC));
}

int g_ctrlC = 0;
void CountCtrlC() { ++g_ctrlC; }

TEST_F(MachineLinkTest, ConsoleOutputRunsAPendingCtrlC) {
  g_ctrlC = 0;
  dos::pc::InterruptHandler old = dos::pc::SetInterruptHandler(0x23, CountCtrlC);
  dos::pc::RaiseBreak(0x23);
  dos::ConsoleWrite("");
  EXPECT_EQ(g_ctrlC, 1);
  EXPECT_FALSE(dos::pc::BreakPending());
  dos::pc::SetInterruptHandler(0x23, old);
}

TEST_F(MachineLinkTest, StartupConnectsTheMachine) {
  Boot(WithoutLongNames());
  dos::InstalledMachineHooks() = dos::MachineHooks{};  // as before a program starts
  EXPECT_TRUE(dos::DriveHasLongNames(kDriveC));        // unhooked: the services' default
  char name[] = "machine_link_test";
  char* argv[] = {name, nullptr};
  dos::Startup(1, argv);
  EXPECT_FALSE(dos::DriveHasLongNames(kDriveC));
}

}  // namespace
