// The listing of L and V: exact rows and totals, names, volumes, no pause
// when redirected.
#include "e2e_support.h"

namespace vextest {
namespace {

using ListingTest = DevexTree;

TEST_F(ListingTest, ExactRowsAndTotals) {
  auto a = FileEntry("DOCS\\A.TXT", std::string(1000, 'a'), 0);
  a.date = vexwriter::DosDate(1996, 3, 9);
  a.time = vexwriter::DosTime(8, 5, 0);
  auto e = FileEntry("E.DAT", "", 0);
  auto s = FileEntry("S.BIN", std::string(13, 's'), 0);
  s.password = "pw";  // 13 bytes padded to 16
  Build("L.VEX", {a, e, s});
  RunOptions plain;
  plain.machine = "xms=0";
  RunResult r = Run({"v", "D:\\L.VEX"}, plain);
  EXPECT_EQ(r.exitCode, 0);
  const std::string expected =
      "\n\n  Processing archive D:\\L.VEX\n"
      "\nDate    \xB3Time \xB3Packed     \xB3Size     \xB3Ratio\xB3"
      "File\n"
      "\n09.03.96\xB3"
      "08:05\xB3       1000\xB3     1000\xB3 100%\xB3 DOCS\\A.TXT"
      "\n01.01.80\xB3"
      "00:00\xB3          0\xB3        0\xB3 100%\xB3 E.DAT"
      "\n01.01.80\xB3"
      "00:00\xB3         16\xB3       13\xB3 123%\xB3*S.BIN"
      "\n\n                      1016\xB3     1013\xB3 100%\xB3 3 files"
      "\n";
  EXPECT_EQ(AfterBanner(r.output), expected);
  // L shows names without paths; one file says "file".
  Build("ONE.VEX", {FileEntry("DOCS\\MANUAL\\CHAPTER1.TXT", "x", 0)});
  RunResult one = Run({"l", "D:\\ONE"}, plain);
  EXPECT_NE(one.output.find("\xB3 CHAPTER1.TXT"), std::string::npos) << one.output;
  EXPECT_NE(one.output.find("\xB3 1 file\n"), std::string::npos);
  EXPECT_NE(Run({"v", "D:\\ONE"}, plain).output.find("\xB3 DOCS\\MANUAL\\CHAPTER1.TXT"), std::string::npos);
}

TEST_F(ListingTest, LongNamesAreShownByTheirEnd) {
  std::string name = "ABCDEFGHI\\IJKLMNOP\\QRSTUVWX\\YZ012345.TXT";  // 40 characters
  Build("N.VEX", {FileEntry(name, "n", 0)});
  RunResult r = Run({"v", "N"});
  EXPECT_NE(r.output.find("\xB3 ..\\" + name.substr(name.size() - 32)), std::string::npos) << r.output;
}

TEST_F(ListingTest, FileAcrossVolumesIsListedOnce) {
  std::string data = RandomBytes(30000, 5);
  auto big = FileEntry("SPAN.BIN", data, 0);
  big.date = vexwriter::DosDate(2001, 2, 3);
  vexwriter::ArchiveOptions split;
  split.volumeSize = 12000;
  Build("V.VEX", {big}, split);
  RunOptions always;
  always.keys = "a";
  RunResult r = Run({"l", "V"}, always);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // First part's date, "<" of the last part, the sum of the packed parts.
  EXPECT_NE(r.output.find("\n03.02.01\xB3"
                          "00:00\xB3< "
                          "    30000\xB3    30000\xB3 100%\xB3 SPAN.BIN"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(" 1 file\n"), std::string::npos);
}

TEST_F(ListingTest, RedirectedListingNeverPauses) {
  std::vector<vexwriter::Entry> many;
  for (int i = 0; i < 60; ++i) many.push_back(FileEntry("F" + std::to_string(i) + ".TXT", "x", 0));
  Build("M.VEX", many);
  RunResult r = Run({"l", "M"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output.find("Press any key"), std::string::npos);
  EXPECT_NE(r.output.find(" 60 files"), std::string::npos);
}

TEST_F(ListingTest, TruncatedArchiveEndsQuietly) {
  Build("T.VEX", {FileEntry("A.TXT", "aaaa", 0), FileEntry("B.TXT", "bbbb", 0)});
  std::string whole = Read("T.VEX");
  Put("T.VEX", whole.substr(0, whole.size() - 12));  // ends inside the second header
  RunResult r = Run({"l", "T"});
  EXPECT_EQ(r.exitCode, 2);  // no message, but the exit code tells
  EXPECT_EQ(r.output.find("broken"), std::string::npos);
  EXPECT_NE(r.output.find(" 1 file\n"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace vextest
