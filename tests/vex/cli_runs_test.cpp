// Command line, archive names, the archive loop and the destination.
#include "e2e_support.h"

namespace vextest {
namespace {

const std::string kBanner = "\nFree DEVEX utility v1.1b\n";
const std::string kUsage =
    "\n\nUsage: DEVEX <command> <archive[.vex]> <destination directory>\n\nCommands:\n"
    "  e   Extract files\n  l   List archive\n  t   Test archive integrity\n"
    "  v   List archive (verbose)\n  x   Extract files with full path";

using CliTest = DevexTree;

TEST_F(CliTest, UsageTextAndItsExitCodes) {
  RunOptions plain;
  plain.machine = "xms=0";
  RunResult none = Run({}, plain);
  EXPECT_EQ(none.exitCode, 8);
  EXPECT_EQ(none.output, kBanner + kUsage + "\n");
  RunResult help = Run({"/?"}, plain);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output, kBanner + kUsage + "\n");
  const std::vector<std::vector<std::string>> bad = {
      {"q", "A.VEX"}, {"ee", "A.VEX"}, {"x"}, {"x", "A", "B", "C"}, {"/?", "A.VEX"}};
  for (const auto& args : bad) {
    RunResult r = Run(args, plain);
    EXPECT_EQ(r.exitCode, args[0] == "/?" ? 0 : 8) << args[0];
    EXPECT_NE(r.output.find(kUsage), std::string::npos) << args[0];
  }
}

TEST_F(CliTest, MemoryReportLines) {
  RunOptions ems;
  ems.machine = "ems=1024,xms=0";
  EXPECT_EQ(Run({}, ems).output.substr(kBanner.size(), 22), "\n  \xFE Using 1024Kb EMS\n");
  RunOptions xms;
  xms.machine = "xms=400";  // 64 KB stay free: 336 KB = 21 pages
  EXPECT_EQ(Run({}, xms).output.substr(kBanner.size(), 22), "\n  \xFE Using  336Kb XMS\n");
}

TEST_F(CliTest, CommandLetterInEitherCase) {
  Build("A.VEX", {FileEntry("A.TXT", "hello")});
  RunResult upper = Run({"E", "A", "OUT1"});
  RunResult lower = Run({"e", "A", "OUT2"});
  EXPECT_EQ(upper.exitCode, 0);
  EXPECT_EQ(lower.exitCode, 0);
  EXPECT_EQ(Read("out1/a.txt"), "hello");
  EXPECT_EQ(Read("out2/a.txt"), "hello");
}

TEST_F(CliTest, NameWithoutExtensionFindsVexThenExe) {
  vexwriter::ArchiveOptions sfx;
  sfx.prefix.assign(5000, 0x90);
  Build("DATA.EXE", {FileEntry("IN.TXT", "from exe")}, sfx);
  RunResult exe = Run({"t", "DATA"});
  EXPECT_EQ(exe.exitCode, 0);
  EXPECT_NE(exe.output.find("Processing archive"), std::string::npos);
  EXPECT_NE(exe.output.find("DATA.EXE"), std::string::npos);
  Build("DATA.VEX", {FileEntry("IN.TXT", "from vex")});
  EXPECT_NE(Run({"t", "DATA"}).output.find("DATA.VEX"), std::string::npos);
  // With wildcards the extension is .VEX: DATA.EXE is not looked at.
  RunResult wild = Run({"t", "DAT*"});
  EXPECT_NE(wild.output.find("DATA.VEX"), std::string::npos);
  EXPECT_EQ(wild.output.find("DATA.EXE"), std::string::npos);
}

TEST_F(CliTest, InvalidArchiveIsSkippedOnlyUnderWildcards) {
  Build("GOOD.VEX", {FileEntry("G.TXT", "good")});
  Put("BAD.VEX", std::string(3000, 'z'));
  RunResult wild = Run({"l", "*.VEX"});
  EXPECT_EQ(wild.exitCode, 0);
  EXPECT_NE(wild.output.find("G.TXT"), std::string::npos);
  EXPECT_EQ(wild.output.find("BAD.VEX"), std::string::npos);
  RunResult named = Run({"l", "BAD"});
  EXPECT_EQ(named.exitCode, 8);
  EXPECT_NE(named.output.find(kUsage), std::string::npos);
  RunResult missing = Run({"l", "NONE.VEX"});
  EXPECT_EQ(missing.exitCode, 8);
}

// A name that finds nothing says so before the usage text: a missing file,
// a pattern without a match, a missing directory or drive.
TEST_F(CliTest, MissingArchiveIsReportedBeforeTheUsage) {
  Build("GOOD.VEX", {FileEntry("G.TXT", "good")});
  const std::pair<const char*, const char*> cases[] = {
      {"D:\\NONE.VEX", "D:\\NONE.VEX"},
      {"D:\\N*", "D:\\N*.VEX"},
      {"D:\\NODIR\\GOOD.VEX", "D:\\NODIR\\GOOD.VEX"},
      {"Q:\\GOOD.VEX", "Q:\\GOOD.VEX"},
  };
  for (const auto& [typed, shown] : cases) {
    RunResult r = Run({"l", typed});
    EXPECT_EQ(r.exitCode, 8) << typed;
    EXPECT_NE(r.output.find(std::string("\nArchive ") + shown + " not found" + kUsage), std::string::npos)
        << typed << r.output;
  }
}

TEST_F(CliTest, LaterVolumeIsRefusedAndTheNextMatchProcessed) {
  vexwriter::ArchiveOptions split;
  split.volumeSize = 3000;
  Build("M.VEX", {FileEntry("BIG.TXT", SampleText(20000), 0)}, split);
  Build("N.VEX", {FileEntry("N.TXT", "n")});
  RunResult r = Run({"l", "D:\\?.V00"});
  EXPECT_NE(r.output.find("\nFirst volume of archive required!"), std::string::npos);
  RunOptions always;
  always.keys = "a";  // Always at the first next-volume question
  RunResult both = Run({"l", "D:\\*.*"}, always);
  EXPECT_EQ(both.exitCode, 0);
  EXPECT_NE(both.output.find("N.TXT"), std::string::npos);
  EXPECT_NE(both.output.find("\nFirst volume of archive required!"), std::string::npos);
}

TEST_F(CliTest, DestinationForms) {
  Build("A.VEX", {FileEntry("A.TXT", "a")});
  struct Case {
    const char* destination;
    const char* shown;
  } cases[] = {
      {"D:\\", "\nTesting D:\\A.TXT"},
      {"D:", "\nTesting D:\\A.TXT"},
      {"D:OUT", "\nTesting D:\\OUT\\A.TXT"},
      {"d:\\out\\", "\nTesting D:\\OUT\\A.TXT"},
  };
  for (const Case& c : cases) {
    RunResult r = Run({"t", "D:\\A.VEX", c.destination});
    EXPECT_NE(r.output.find(c.shown), std::string::npos) << c.destination << r.output;
  }
}

}  // namespace
}  // namespace vextest
