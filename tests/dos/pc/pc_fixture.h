// A fresh emulated PC per test.
#pragma once
#include <gtest/gtest.h>
#include <csignal>
#include "dos/pc/profile.h"

// Tests send themselves and their children SIGINT: start from the default
// even when the test run was started with SIGINT ignored (in the background).
inline const bool kSigintDefault = (std::signal(SIGINT, SIG_DFL), true);

class PcTest : public ::testing::Test {
 protected:
  void Boot(const dos::pc::MachineProfile& p) { dos::pc::ResetMachine(p); }
  void SetUp() override { Boot(dos::pc::MachineProfile{}); }
};
