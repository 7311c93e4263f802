// Whether an entry appeared after a moment: the moment is on the clock the
// host stamps entries with, so an entry made right before it is older and
// one made right after it is not, also within one tick of that clock.
#include <gtest/gtest.h>

#include <string>

#include "dos/files/entry_age.h"
#include "tests/support/temp_tree.h"

namespace {

using EntryAgeTest = DriveTest;

TEST_F(EntryAgeTest, EntriesMadeJustBeforeAndJustAfterTheMoment) {
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    d_.WriteFile("b" + n + ".exe");
    const dos::HostStamp moment = dos::HostNow();
    d_.WriteFile("a" + n + ".exe");
    EXPECT_FALSE(dos::ChangedSince(("D:\\B" + n + ".EXE").c_str(), moment)) << i;
    EXPECT_TRUE(dos::ChangedSince(("D:\\A" + n + ".EXE").c_str(), moment)) << i;
  }
  EXPECT_FALSE(dos::ChangedSince("D:\\NONE.EXE", dos::HostNow()));
}

}  // namespace
