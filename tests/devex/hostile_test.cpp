// Hostile and damaged archives, run as a user would: the program must end,
// tell failure from success in its exit code, leave nothing half-written and
// keep every output inside the destination. Each test runs under the test
// runner's time limit, so a hang fails it instead of stopping the suite.
#include <sys/stat.h>
#include <unistd.h>

#include "e2e_support.h"

namespace vextest {
namespace {

using HostileArchive = DevexTree;

// A lone ESC in the main comment (not followed by "[") once kept the
// comment display from advancing: x and e spun for good.
TEST_F(HostileArchive, LoneEscInCommentDoesNotHang) {
  vexwriter::ArchiveOptions options;
  options.comment = "Hello\x1bWorld";
  Build("ESC.VEX", {FileEntry("A.TXT", "alpha")}, options);
  for (std::string command : {"x", "e"}) {
    RunResult r = Run({command, "ESC", "OUT" + command});
    EXPECT_EQ(r.exitCode, 0) << command << r.output;
    EXPECT_NE(r.output.find("\n\nMain comment\n\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("A.TXT          CRC OK"), std::string::npos) << r.output;
    EXPECT_EQ(Read("out" + command + "/a.txt"), "alpha");
  }
}

// Damage is reported in the exit code (2) while every message stays and
// every file that can be extracted still is.
TEST_F(HostileArchive, DamageEndsWithExitCodeTwo) {
  const std::string first = SampleText(3000, 3);
  const std::string second = "SECOND-FILE-CONTENTS-" + SampleText(2000, 4);
  struct Case {
    const char* what;
    const char* command;
    void (*damage)(std::string& archive, const std::string& second);
    const char* message;  // must appear in the output
    bool firstExtracted;
  } cases[] = {
      {"data cut short (x)", "x", [](std::string& a, const std::string&) { a.resize(a.size() - 10); },
       "B.TXT          CRC-check error", true},
      {"data cut short (t)", "t", [](std::string& a, const std::string&) { a.resize(a.size() - 10); },
       "B.TXT          CRC-check error", false},
      {"data cut short (l)", "l", [](std::string& a, const std::string&) { a.resize(a.size() - 10); },
       "A.TXT", false},
      {"flipped data byte", "x",
       [](std::string& a, const std::string& s) { a[a.find(s) + 5] ^= 0x20; },
       "B.TXT          CRC-check error", true},
      {"broken header", "x",
       [](std::string& a, const std::string& s) { a[a.find(s) - 3] ^= 0x01; },  // in B.TXT's name
       "\nError: archive is broken", true},
      {"ends inside a header", "x",
       [](std::string& a, const std::string& s) { a.resize(a.find(s) - 20); },
       "A.TXT          CRC OK", true},
  };
  for (const Case& c : cases) {
    SetUp();
    Build("D.VEX", {FileEntry("A.TXT", first), FileEntry("B.TXT", second, 0)});
    std::string archive = Read("D.VEX");
    c.damage(archive, second);
    Put("D.VEX", archive);
    RunResult r = Run({c.command, "D", "OUT"});
    EXPECT_EQ(r.exitCode, 2) << c.what << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << r.output;
    EXPECT_EQ(r.output.find("Error occurred"), std::string::npos) << c.what << r.output;
    if (c.firstExtracted) {
      EXPECT_EQ(Read("out/a.txt"), first) << c.what;
    }
    TearDown();
  }
  SetUp();
}

// A higher code set later in the run wins over the damage seen before it;
// an undamaged archive still ends with 0.
TEST_F(HostileArchive, HigherCodesWinOverDamage) {
  auto bad = FileEntry("BAD.TXT", "contents");
  bad.crcOverride = 0x01020304;
  Build("H.VEX", {bad, FileEntry("OLD.TXT", "new")});
  Put("OLD.TXT", "old");
  RunOptions cancel;
  cancel.keys = "c";
  RunResult r = Run({"x", "H"}, cancel);
  EXPECT_EQ(r.exitCode, 255) << r.output;
  EXPECT_NE(r.output.find("BAD.TXT          CRC-check error"), std::string::npos) << r.output;
  Build("G.VEX", {FileEntry("GOOD.TXT", "fine")});
  EXPECT_EQ(Run({"t", "G"}).exitCode, 0);
}

}  // namespace
}  // namespace vextest
