// End-to-end runs of the built qx over long host names: a long name typed in
// full finds its own file (any case) and never another one through its first
// 8.3 characters; aliases stay put from one program run to the next while
// other files appear, so an archive unpacked into the folder being scanned
// does not change which file the next archive's name stands for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_tree.h"

namespace fs = std::filesystem;

namespace {

const char kArjBytes[] = "\x60\xEA\x29\x00\x1E\x07\x01\x00\x10\x00\x02junkjunkjunkjunkjunk";
const char kZipBytes[] = "PK\x03\x04\x14\x00\x00\x00\x00\x00junkjunkjunkjunkjunkjunk";

class LongNameRun : public TempTreeTest {
 protected:
  void SetUp() override {
    MakeTree("ql", {"bin", "work", "tools"}, {{QX_PATH, "bin/qx"}, {SHELL_PATH, "bin/dosshell"}});
  }
};

std::string Report(const std::string& name, const std::string& type) {
  return "\r\nThe archive type of " + name + " is:  " + type + "\r\n";
}

TEST_F(LongNameRun, ALongNameTypedInAnyCaseFindsItsOwnFile) {
  Write("work/backup-final.ARJ", std::string(kArjBytes, sizeof kArjBytes - 1));
  Write("work/BACKUP-F.ARJ", std::string(kZipBytes, sizeof kZipBytes - 1));  // its 8.3 cut, another file
  for (const char* typed : {"BACKUP-FINAL.ARJ", "backup-final.arj", "Backup-Final.ARJ"}) {
    const ProgramResult r = Qx({typed, "/I"});
    EXPECT_EQ(r.exitCode, 8) << typed << r.out;
    // The report names the file by its long name, as the user did.
    EXPECT_EQ(r.out, Report("backup-final.ARJ", "ARJ (8)")) << typed;
  }
  // The alias typed is the name reported.
  EXPECT_EQ(Qx({"BAC~M6P5.ARJ", "/I"}).out, Report("BAC~M6P5.ARJ", "ARJ (8)"));
  const ProgramResult cut = Qx({"BACKUP-F.ARJ", "/I"});
  EXPECT_EQ(cut.out, Report("BACKUP-F.ARJ", "ZIP (2)"));
  // A longer pattern with wildcards selects by the long names.
  const ProgramResult wild = Qx({"BACKUP-FIN*.ARJ", "/I"});
  EXPECT_EQ(wild.out, Report("backup-final.ARJ", "ARJ (8)"));
}

// The long name is not cut to 8.3: REPORT20.ARJ beside it is neither
// unpacked nor deleted, whether or not REPORT2024.ARJ exists.
TEST_F(LongNameRun, ALongNameNeverReachesItsCutForm) {
  Tool("arj", "echo \"$@\" >>" + root_ + "/arj.log\nexit 0\n");
  Write("work/REPORT20.ARJ", std::string(kArjBytes, sizeof kArjBytes - 1));
  ProgramResult r = Qx({"REPORT2024.ARJ", "OUT\\", "/D"});
  EXPECT_EQ(r.exitCode, 255) << r.out;
  EXPECT_EQ(r.out, Report("REPORT2024.ARJ", "File not found (255)"));
  EXPECT_FALSE(Exists("arj.log"));
  EXPECT_TRUE(Exists("work/REPORT20.ARJ"));

  Write("work/report2024.arj", std::string(kArjBytes, sizeof kArjBytes - 1));
  r = Qx({"REPORT2024.ARJ", "OUT\\", "/D"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(Read("arj.log").find("report2024.arj"), std::string::npos) << Read("arj.log");
  EXPECT_EQ(Read("arj.log").find("REPORT20"), std::string::npos) << Read("arj.log");
  EXPECT_FALSE(Exists("work/report2024.arj"));
  EXPECT_TRUE(Exists("work/REPORT20.ARJ"));
}

// QX unpacks A.ZIP into the folder it scans, and A.ZIP holds
// longname_a.zip, which sorts before longname_b.zip and has the same first
// characters. The next archive is still longname_b.zip for the interpreter
// and the unpacker (new processes), and /D deletes what was unpacked only.
TEST_F(LongNameRun, AnArchiveUnpackedIntoTheScannedFolderMovesNoAlias) {
  Tool("unzip", "echo \"$@\" >>" + root_ +
                    "/unzip.log\n"
                    "case \"$*\" in *a.zip*) echo new >longname_a.zip ;; esac\nexit 0\n");
  Write("work/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("work/longname_b.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"*.ZIP", "/D"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  const std::string log = Read("unzip.log");
  EXPECT_NE(log.find("longname_b.zip"), std::string::npos) << log;
  EXPECT_EQ(log.find("longname_a.zip"), std::string::npos) << log;
  EXPECT_FALSE(Exists("work/a.zip"));
  EXPECT_FALSE(Exists("work/longname_b.zip"));
  EXPECT_EQ(Read("work/longname_a.zip"), "new\n");
}

// An alias is the same in the next run after siblings with the same first
// characters appeared, one of them sorting first.
TEST_F(LongNameRun, AnAliasStaysFromOneRunToTheNext) {
  Write("work/longname_m.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult before = Qx({"*.ZIP", "/I"});
  ASSERT_EQ(before.exitCode, 2) << before.out;
  Write("work/longname_a.zip", "x");
  Write("work/longname_z.zip", "x");
  const ProgramResult after = Qx({"*.ZIP", "/I"});
  EXPECT_NE(after.out.find(before.out), std::string::npos) << before.out << after.out;
  EXPECT_EQ(Qx({"longname_m.zip", "/I"}).out, before.out);
}

}  // namespace
