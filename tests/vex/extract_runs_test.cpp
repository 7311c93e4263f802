// The extract and test loop: round trips, output names, questions, refusals.
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "e2e_support.h"

namespace vextest {
namespace {

using ExtractTest = DevexTree;

TEST_F(ExtractTest, RoundTripKeepsDataNamesDatesAndAttributes) {
  auto text = FileEntry("DOCS\\MANUAL\\CHAPTER1.TXT", SampleText(100000));
  text.date = vexwriter::DosDate(1994, 7, 15);
  text.time = vexwriter::DosTime(13, 45, 30);
  auto stored = FileEntry("STORED.BIN", std::string("\x00\x01\x02\xFF", 4) + SampleText(9000, 7), 0);
  stored.attributes = 0x21;  // read-only
  vexwriter::Entry dir;
  dir.name = "EMPTYDIR";
  dir.directory = true;
  auto empty = FileEntry("EMPTY.DAT", "");
  auto noted = FileEntry("NOTED.TXT", "with a comment");
  noted.comment = "file note";
  Build("A.VEX", {text, stored, dir, empty, noted});
  RunResult r = Run({"x", "A", "OUT"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Count(r.output, "          CRC OK"), 4) << r.output;
  EXPECT_EQ(Read("out/docs/manual/chapter1.txt"), SampleText(100000));
  EXPECT_EQ(Read("out/stored.bin"), std::string("\x00\x01\x02\xFF", 4) + SampleText(9000, 7));
  EXPECT_TRUE(Exists("out/emptydir"));
  EXPECT_TRUE(Exists("out/empty.dat"));
  EXPECT_EQ(Read("out/noted.txt"), "with a comment");
  EXPECT_NE(r.output.find("\n\nFile comment\n\n"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(HostPath("out/docs/manual/chapter1.txt").c_str(), &st), 0);
  struct tm local;
  localtime_r(&st.st_mtime, &local);
  EXPECT_EQ(local.tm_year + 1900, 1994);
  EXPECT_EQ(local.tm_hour, 13);
  EXPECT_EQ(local.tm_min, 45);
  ASSERT_EQ(stat(HostPath("out/stored.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
  chmod(HostPath("out/stored.bin").c_str(), 0644);
}

TEST_F(ExtractTest, TestCommandWritesNothingAndReportsCrc) {
  auto bad = FileEntry("BAD.TXT", SampleText(5000));
  bad.crcOverride = 0x12345678;
  Build("A.VEX", {FileEntry("GOOD.TXT", SampleText(3000)), bad});
  RunResult r = Run({"t", "A", "OUT"});
  EXPECT_EQ(r.exitCode, 2);  // a CRC error: the run goes on, the exit code tells
  EXPECT_NE(r.output.find("GOOD.TXT          CRC OK"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("BAD.TXT          CRC-check error"), std::string::npos);
  EXPECT_FALSE(Exists("out"));
}

TEST_F(ExtractTest, ExtractWithoutPathsCreatesNoDirectories) {
  vexwriter::Entry dir;
  dir.name = "DOCS";
  dir.directory = true;
  Build("A.VEX", {dir, FileEntry("DOCS\\README.TXT", "readme")});
  EXPECT_EQ(Run({"e", "A", "OUT"}).exitCode, 0);
  EXPECT_EQ(Read("out/readme.txt"), "readme");
  EXPECT_FALSE(Exists("out/docs"));
}

TEST_F(ExtractTest, StoredNamesStayInsideTheDestination) {
  Build("A.VEX",
        {FileEntry("..\\..\\AUTOEXEC.BAT", "evil"), FileEntry("C:\\DOS\\X.COM", "x"), FileEntry("\\ROOT.TXT", "r")});
  mkdir(Path("deep").c_str(), 0755);
  mkdir(Path("deep/er").c_str(), 0755);
  RunResult r = Run({"x", "D:\\A.VEX", "D:\\DEEP\\ER"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Read("deep/er/autoexec.bat"), "evil");
  EXPECT_EQ(Read("deep/er/dos/x.com"), "x");
  EXPECT_EQ(Read("deep/er/root.txt"), "r");
  EXPECT_FALSE(Exists("autoexec.bat"));
  EXPECT_FALSE(Exists("deep/autoexec.bat"));
}

TEST_F(ExtractTest, OverwritingTheArchiveItselfIsRefused) {
  Build("A.VEX", {FileEntry("A.VEX", "not the archive")});
  std::string before = Read("A.VEX");
  RunOptions yes;
  yes.keys = "y";
  RunResult r = Run({"x", "A.VEX"}, yes);
  EXPECT_EQ(r.exitCode, 10);
  EXPECT_NE(r.output.find("\n\n Tried to overwrite archive "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\nError occurred during extraction"), std::string::npos);
  EXPECT_EQ(Read("A.VEX"), before);
  // The same file under a second name is the archive too.
  Build("B.VEX", {FileEntry("LINK.VEX", "not the archive")});
  ASSERT_EQ(link(Path("B.VEX").c_str(), Path("LINK.VEX").c_str()), 0);
  before = Read("B.VEX");
  RunResult linked = Run({"x", "B.VEX"}, yes);
  EXPECT_EQ(linked.exitCode, 10) << linked.output;
  EXPECT_EQ(Read("B.VEX"), before);
}

TEST_F(ExtractTest, OverwriteQuestionAnswers) {
  struct Case {
    std::string keys;
    std::string expect;  // content of F1..F3 afterwards: N new, O old
    int exitCode;
    int questions;
  } cases[] = {
      // clang-format off
      {"yny", "NON", 0, 3},
      {"xzA", "NNN", 0, 1},  // other keys are ignored; Always asks no more
      {"nC", "OOO", 255, 2},
      {"\x1b", "OOO", 255, 1},
      {"\x03yyy", "OOO", 255, 1},  // Ctrl-C becomes ESC: the y keys are not read
      // clang-format on
  };
  for (const Case& c : cases) {
    SetUp();
    Build("A.VEX", {FileEntry("F1", "new1"), FileEntry("F2", "new2"), FileEntry("F3", "new3")});
    for (int i = 1; i <= 3; ++i) Put("f" + std::to_string(i), "old");
    RunOptions keys;
    keys.keys = c.keys;
    RunResult r = Run({"x", "A"}, keys);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.keys;
    EXPECT_EQ(Count(r.output, " Overwrite existing file? (Yes,Always,No,Cancel) "), c.questions) << c.keys;
    for (int i = 1; i <= 3; ++i) {
      std::string f = "f" + std::to_string(i);
      EXPECT_EQ(Read(f), c.expect[i - 1] == 'N' ? "new" + std::to_string(i) : "old") << c.keys << f;
    }
    TearDown();
  }
  SetUp();
}

TEST_F(ExtractTest, SolidArchiveAnalysesARefusedFile) {
  vexwriter::ArchiveOptions solid;
  solid.solid = true;
  std::string first = SampleText(60000, 3);
  std::string second = first.substr(1000, 30000) + SampleText(20000, 4);
  Build("S.VEX", {FileEntry("FIRST.TXT", first), FileEntry("SECOND.TXT", second)}, solid);
  Put("first.txt", "keep me");
  RunOptions no;
  no.keys = "n";
  RunResult r = Run({"x", "S"}, no);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\nAnalyzing "), std::string::npos);
  EXPECT_EQ(Read("first.txt"), "keep me");
  EXPECT_EQ(Read("second.txt"), second);
}

TEST_F(ExtractTest, WriteErrorDeletesThePartialFile) {
  std::string big = RandomBytes(200000, 3);
  Build("A.VEX", {FileEntry("BIG.BIN", big, 0), FileEntry("NEXT.TXT", "n")});
  RunOptions full;
  full.fileSizeLimit = 100000;
  RunResult r = Run({"x", "A", "OUT"}, full);
  EXPECT_EQ(r.exitCode, 7) << r.output;
  EXPECT_NE(r.output.find("\nWrite error"), std::string::npos);
  EXPECT_EQ(r.output.find("CRC"), std::string::npos);
  EXPECT_FALSE(Exists("out/big.bin"));
  EXPECT_FALSE(Exists("out/next.txt"));
}

TEST_F(ExtractTest, UnknownMethodEndsTheRun) {
  Build("A.VEX", {FileEntry("ODD.BIN", "data", 5), FileEntry("NEXT.TXT", "n")});
  RunResult r = Run({"x", "A", "OUT"});
  EXPECT_EQ(r.exitCode, 10);
  EXPECT_NE(r.output.find("\nFile compressed with unknown method. Decompression not possible."), std::string::npos);
  EXPECT_FALSE(Exists("out/odd.bin"));  // the partial file is deleted
  EXPECT_FALSE(Exists("out/next.txt"));
}

TEST_F(ExtractTest, ShortNamesOnADriveWithoutLongNames) {
  Build("A.VEX", {FileEntry("LONGFILENAME.TEXT", "one"), FileEntry("MY DIR\\X.Y.Z", "xyz")});
  mkdir(Path("fat").c_str(), 0755);
  RunOptions fat;
  fat.driveSpec = "D=" + tree_ + ";E=" + tree_ + "/fat,nolfn";
  RunResult r = Run({"x", "D:\\A.VEX", "E:\\"}, fat);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Extracting E:\\LONGFI~1.TEXT"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Extracting E:\\MYDIR\\XY.Z"), std::string::npos);
  RunResult again = Run({"x", "D:\\A.VEX", "E:\\"}, fat);
  EXPECT_NE(again.output.find("Extracting E:\\LONGFI~2.TEXT"), std::string::npos) << again.output;
}

// A DOS without the long-name functions: every drive gets 8.3 names.
TEST_F(ExtractTest, ShortNamesWhenTheMachineHasNoLongNames) {
  Build("A.VEX", {FileEntry("LONGFILENAME.TEXT", "one"), FileEntry("MY DIR\\X.Y.Z", "xyz")});
  RunOptions noLfn;
  noLfn.machine = "lfn=0";
  RunResult r = Run({"x", "D:\\A.VEX", "D:\\OUT"}, noLfn);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Extracting D:\\OUT\\LONGFI~1.TEXT"), std::string::npos) << r.output;
  EXPECT_TRUE(Exists("out/longfi~1.tex"));
  EXPECT_TRUE(Exists("out/mydir/xy.z"));
  EXPECT_FALSE(Exists("out/LONGFILENAME.TEXT"));
}

// A file whose matches reach 700 KB back: beyond the 512 KB ring, from the
// far store in EMS or XMS; refused when only the ring is there.
TEST_F(ExtractTest, LargeDictionaryUsesTheFarStore) {
  std::string half = RandomLetters(700000, 99);
  auto big = FileEntry("BIG.TXT", half + half);
  big.compress.dictionaryParameter = 10;
  Build("D.VEX", {big});
  for (const char* machine : {"ems=1024,xms=0", "xms=16384"}) {
    RunOptions m;
    m.machine = machine;
    RunResult r = Run({"x", "D", "OUT"}, m);
    EXPECT_EQ(r.exitCode, 0) << machine << r.output;
    EXPECT_NE(r.output.find("CRC OK"), std::string::npos) << machine;
    EXPECT_TRUE(Read("out/big.txt") == half + half) << machine;
    unlink(HostPath("out/big.txt").c_str());
  }
  RunOptions ringOnly;
  ringOnly.machine = "xms=0";
  RunResult refused = Run({"x", "D", "OUT"}, ringOnly);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("\nNot enough memory or dictionary of archive too large."), std::string::npos);
  EXPECT_FALSE(Exists("out/big.txt"));
}

}  // namespace
}  // namespace vextest

namespace vextest {
namespace {

// DictBits: the larger of the ring and the far store rounded down to a power
// of two; larger dictionaries are refused with exit code 1.
TEST_F(ExtractTest, DictionarySizeFollowsTheMemory) {
  struct Case {
    const char* machine;
    int parameter;
    int exitCode;
  } cases[] = {
      // clang-format off
      {"xms=0", 9, 0},                    // 512 KB ring
      {"xms=0,conv=400", 9, 1},           // 256 KB ring
      {"xms=0,conv=400,ems=400", 8, 0},   // 25 pages: 256 KB, the far store idle
      {"xms=0,conv=400,ems=400", 9, 1},
      {"xms=0,conv=400,ems=1024", 10, 0},  // 1 MB of EMS
      // clang-format on
  };
  std::string text = SampleText(40000, 21);
  for (const Case& c : cases) {
    auto e = FileEntry("F.TXT", text);
    e.compress.dictionaryParameter = c.parameter;
    Build("P.VEX", {e});
    RunOptions m;
    m.machine = c.machine;
    RunResult r = Run({"t", "P"}, m);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.machine << " " << c.parameter << r.output;
    EXPECT_EQ(r.output.find("CRC OK") != std::string::npos, c.exitCode == 0) << c.machine;
  }
}

}  // namespace
}  // namespace vextest
