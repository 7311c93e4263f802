// A fresh emulated PC per test.
#pragma once
#include <gtest/gtest.h>
#include "dos/pc/profile.h"

class PcTest : public ::testing::Test {
 protected:
  void Boot(const dos::pc::MachineProfile& p) { dos::pc::ResetMachine(p); }
  void SetUp() override { Boot(dos::pc::MachineProfile{}); }
};
