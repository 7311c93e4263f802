// DEVEX typed the way a Linux user types it: host paths, long names, a host
// destination, and a "/" between directories also where DOS hands the name
// on unchanged (a line of the interpreter).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "e2e_support.h"
#include "tests/support/program_run.h"

namespace vextest {
namespace {

class DevexLinuxNames : public DevexTree {
 protected:
  void SetUp() override {
    DevexTree::SetUp();
    mkdir(Path("sub").c_str(), 0755);
    Build("plain.vex", {FileEntry("TOP.TXT", "top")});
    Build("sub/plain.vex", {FileEntry("INSUB.TXT", "in sub")});
    Build("My Archive.vex", {FileEntry("LONG.TXT", "long")});
  }
};

TEST_F(DevexLinuxNames, HostPathsAndLongNamesNameTheArchive) {
  struct Case {
    std::string archive;
    const char* member;  // the member the listing must show
  } cases[] = {
      // clang-format off
      {tree_ + "/plain.vex", "TOP.TXT"},
      {tree_ + "/sub/plain.vex", "INSUB.TXT"},
      {"sub/plain.vex", "INSUB.TXT"},  // not ./plain.vex
      {"./sub/plain.vex", "INSUB.TXT"},
      {"My Archive.vex", "LONG.TXT"},
      // clang-format on
  };
  for (const Case& c : cases) {
    RunResult r = Run({"l", c.archive});
    EXPECT_EQ(r.exitCode, 0) << c.archive << r.output;
    EXPECT_NE(r.output.find(c.member), std::string::npos) << c.archive << r.output;
    EXPECT_EQ(r.output.find("Usage:"), std::string::npos) << c.archive;
  }
}

TEST_F(DevexLinuxNames, HostDestinationDirectory) {
  RunResult r = Run({"x", "sub/plain.vex", tree_ + "/out1"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Read("out1/insub.txt"), "in sub");
  RunResult slash = Run({"e", "plain.vex", tree_ + "/out2/"});
  EXPECT_EQ(slash.exitCode, 0) << slash.output;
  EXPECT_EQ(Read("out2/top.txt"), "top");
}

TEST_F(DevexLinuxNames, MissingArchiveSaysNotFoundBeforeTheUsage) {
  for (const std::string& name : {std::string("none.vex"), tree_ + "/nodir/plain.vex"}) {
    RunResult r = Run({"l", name});
    EXPECT_EQ(r.exitCode, 8) << name;
    std::size_t notFound = r.output.find(" not found\n\nUsage: DEVEX");
    EXPECT_NE(notFound, std::string::npos) << name << r.output;
  }
}

// A DOS program hands "sub/plain.vex" on as it is: DEVEX still takes the
// archive in SUB, and its destination "out3/new" too.
TEST_F(DevexLinuxNames, SlashFromADosCommandLine) {
  std::string dir = DEVEX_PATH;
  dir.resize(dir.rfind('/'));
  std::ofstream(Path("RUN.BAT"), std::ios::binary) << "devex l sub/plain.vex\r\ndevex x sub/plain.vex out3/new\r\n";
  testsupport::ProgramRun run;
  run.program = DOSSHELL_PATH;
  run.args = {"/C", "RUN.BAT"};
  run.dir = tree_;
  run.inheritInput = true;
  run.outputFile = Path(".out");
  run.set = {"DOSDRIVES=D=" + tree_, "PATH=" + dir + ":/usr/bin:/bin"};
  run.unset = {"DOSTAIL", "COMSPEC"};
  testsupport::ProgramEnd end = testsupport::Run(run);
  const std::string& out = end.out;
  EXPECT_TRUE(end.exited && end.code == 0) << out;
  EXPECT_NE(out.find("INSUB.TXT"), std::string::npos) << out;
  EXPECT_EQ(out.find("TOP.TXT"), std::string::npos) << out;
  EXPECT_EQ(Read("out3/new/insub.txt"), "in sub");
}

}  // namespace
}  // namespace vextest
