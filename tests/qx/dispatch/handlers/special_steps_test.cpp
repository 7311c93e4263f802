// The steps around some lines: the SKY leftover file and the CMP report.
#include <gtest/gtest.h>

#include <string>

#include "qx/dispatch/dispatch.h"
#include "tests/qx/dispatch/dispatch_fixture.h"

namespace {

// The leftover SKYTMP2.&&& is removed from the archive's directory, not from
// the target or the current directory; also after a print run.
TEST_F(DispatchTest, SkyLeftoverBesideTheArchive) {
  Write("work/SKY.EXE");
  Write("work/sub/A.DAT");
  Write("work/sub/SKYTMP2.&&&");
  Write("work/SKYTMP2.&&&");
  Write("out/SKYTMP2.&&&");
  job.TypeCode = 76;
  job.ArchiveName = "SUB\\A.DAT";
  job.UnpackDir = "D:\\OUT\\";
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].line, "SKY.EXE x D:\\WORK\\SUB\\A.DAT ");
  EXPECT_FALSE(Exists("work/sub/SKYTMP2.&&&"));
  EXPECT_TRUE(Exists("work/SKYTMP2.&&&"));
  EXPECT_TRUE(Exists("out/SKYTMP2.&&&"));

  Write("work/sub/SKYTMP2.&&&");
  fakeLauncher.Reset();
  options.PrintFiles = true;
  job.ArchiveName = "SUB\\A.DAT";
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].line, "SKY x SUB\\A.DAT  >PRN");
  EXPECT_EQ(fakeLauncher.runs[0].keys, "");
  EXPECT_EQ(fakeLauncher.clears, 1);
  EXPECT_FALSE(Exists("work/sub/SKYTMP2.&&&"));
  EXPECT_TRUE(Exists("work/SKYTMP2.&&&"));
}

// CMP listing or test: the identification report under the archive's name
// and code 99, nothing run, no target created, nothing deleted.
TEST_F(DispatchTest, CmpListingOnlyReports) {
  Write("work/COMPRESS.EXE");
  Write("work/A.DAT");
  for (bool test : {false, true}) {
    options = Options();
    options.ViewContents = !test;
    options.TestArchive = test;
    options.DeleteArchive = true;
    job.TypeCode = 99;
    job.ArchiveName = "A.DAT";
    job.UnpackDir = "D:\\OUT\\";
    fakeLauncher.Reset();
    testing::internal::CaptureStdout();
    Dispatch();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("A.DAT"), std::string::npos) << out;
    EXPECT_NE(out.find("(99)\r\n"), std::string::npos) << out;
    EXPECT_TRUE(fakeLauncher.runs.empty());
    EXPECT_FALSE(Exists("out"));
    EXPECT_TRUE(Exists("work/A.DAT"));
    EXPECT_EQ(GetDir(0).Str(), "D:\\WORK");
  }
}

}  // namespace
