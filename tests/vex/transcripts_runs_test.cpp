// DEVEX end to end, checked against the documented texts: exact transcripts
// of extract, test and the questions, archive-name completion and the
// destination forms, listing rows and totals, output failures, the password
// line, keys already waiting at the first poll and the listing's page pause
// on a terminal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/program_run.h"

#include "e2e_support.h"

namespace vextest {
namespace {

// A tree with an 8.3 name; D: is the tree and the only drive besides E:
// (tree/E2), so D: is the current drive when devex runs in the tree.
class TranscriptTree : public DevexTree {
 protected:
  void SetUp() override {
    if (!tree_.empty()) RemoveTree(tree_);  // a case table starts afresh
    tree_ = MakeTempDir();
    mkdir(Path("E2").c_str(), 0755);
  }
  void TearDown() override {
    if (!tree_.empty()) RemoveTree(tree_);
    tree_.clear();
  }
  RunOptions On(const std::string& keys = "", const std::string& workDir = "") const {
    RunOptions o;
    o.keys = keys;
    o.workDir = workDir.empty() ? tree_ : tree_ + "/" + workDir;
    o.driveSpec = "C=;D=" + tree_ + ";E=" + tree_ + "/E2";
    return o;
  }
  RunResult RunOn(const std::vector<std::string>& args, const std::string& keys = "", const std::string& workDir = "") {
    return Run(args, On(keys, workDir));
  }
  void Mkdir(const std::string& name) const { mkdir(Path(name).c_str(), 0755); }
};

const std::string kUsageTail =
    "\n\nUsage: DEVEX <command> <archive[.vex]> <destination directory>\n\nCommands:\n"
    "  e   Extract files\n  l   List archive\n  t   Test archive integrity\n"
    "  v   List archive (verbose)\n  x   Extract files with full path\n";
const std::string kProcessingA = "\n\n  Processing archive D:\\A.VEX\n";
const std::string kOk = "          CRC OK";
const std::string kAsk = "\n  Overwrite existing file? (Yes,Always,No,Cancel) ";

using ExtractAndTestTranscript = TranscriptTree;

// The whole output after the banner, byte for byte, for the usual flows.
TEST_F(ExtractAndTestTranscript, ExtractTestAndOverwriteFlows) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool oldFile;  // OUT\A.TXT exists beforehand
    std::string keys;
    std::string expected;
    int exitCode;
    const char* contentAfter;  // of OUT\A.TXT, nullptr: absent
  } cases[] = {
      // clang-format off
      {"extract", {"x", "D:\\A.VEX", "D:\\OUT"}, false, "",
       kProcessingA + "\nExtracting D:\\OUT\\A.TXT" + kOk + "\nExtracting D:\\OUT\\B.TXT" + kOk + "\n", 0,
       "alpha"},
      {"test", {"T", "D:\\A.VEX", "D:\\OUT"}, false, "",
       kProcessingA + "\nTesting D:\\OUT\\A.TXT" + kOk + "\nTesting D:\\OUT\\B.TXT" + kOk + "\n", 0, nullptr},
      {"overwrite yes", {"e", "D:\\A.VEX", "D:\\OUT"}, true, "y",
       kProcessingA + "\n File exists: D:\\OUT\\A.TXT" + kAsk + "Yes\nExtracting D:\\OUT\\A.TXT" + kOk +
           "\nExtracting D:\\OUT\\B.TXT" + kOk + "\n",
       0, "alpha"},
      {"overwrite no", {"x", "D:\\A.VEX", "D:\\OUT"}, true, "N",
       kProcessingA + "\n File exists: D:\\OUT\\A.TXT" + kAsk + "No\nExtracting D:\\OUT\\B.TXT" + kOk + "\n", 0,
       "old"},
      {"other keys are ignored", {"x", "D:\\A.VEX", "D:\\OUT"}, true, "q 1\rn",
       kProcessingA + "\n File exists: D:\\OUT\\A.TXT" + kAsk + "No\nExtracting D:\\OUT\\B.TXT" + kOk + "\n", 0,
       "old"},
      {"ESC is Cancel", {"x", "D:\\A.VEX", "D:\\OUT"}, true, "\x1b",
       kProcessingA + "\n File exists: D:\\OUT\\A.TXT" + kAsk + "Cancel\nError occurred during extraction\n", 255,
       "old"},
      {"no match", {"x", "D:\\NONE", "D:\\OUT"}, false, "", kUsageTail, 8, nullptr},
      // clang-format on
  };
  for (const Case& c : cases) {
    SetUp();
    Build("A.VEX", {FileEntry("A.TXT", "alpha"), FileEntry("B.TXT", "beta")});
    if (c.oldFile) {
      Mkdir("OUT");
      Put("OUT/A.TXT", "old");
    }
    RunResult r = RunOn(c.args, c.keys);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(AfterBanner(r.output), c.expected) << c.what;
    if (c.contentAfter) EXPECT_EQ(Read("OUT/A.TXT"), c.contentAfter) << c.what;
    else EXPECT_FALSE(Exists("OUT/A.TXT")) << c.what;
    TearDown();
  }
  SetUp();
}

TEST_F(ExtractAndTestTranscript, CrcErrorAndAuthenticityAtTheEnd) {
  auto bad = FileEntry("BAD.TXT", "contents");
  bad.crcOverride = 0x01020304;
  vexwriter::ArchiveOptions options;
  options.authenticity = "AUDIT TEAM";
  options.creationDate = vexwriter::DosDate(1996, 3, 9);
  Build("A.VEX", {bad}, options);
  RunResult r = RunOn({"t", "D:\\A.VEX", "D:\\"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(AfterBanner(r.output), kProcessingA + "\nTesting D:\\BAD.TXT          CRC-check error" +
                                       "\n\nAuthenticity Verification:\ncreated on 9.3.1996 by \nAUDIT TEAM\n");
}

// Without room for the 32 KB buffer devex stops at once, before looking at
// its command line: no usage text and no closing line feed.
TEST_F(ExtractAndTestTranscript, NoRoomForTheBufferEndsAtOnce) {
  Build("A.VEX", {FileEntry("A.TXT", "a")});
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"x", "D:\\A.VEX", "D:\\OUT"}}) {
    RunOptions small = On();
    small.machine = "conv=64";
    RunResult r = Run(args, small);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "\nFree DEVEX utility v1.1b\n\nNot enough memory");
  }
  EXPECT_FALSE(Exists("OUT"));
}

// L, V and T show no comments; E and X show both with their titles.
TEST_F(ExtractAndTestTranscript, CommentsOnlyWhenExtracting) {
  auto noted = FileEntry("N.TXT", "n");
  noted.comment = "note";
  vexwriter::ArchiveOptions options;
  options.comment = "main";
  Build("A.VEX", {noted}, options);
  for (const char* command : {"l", "v", "t"}) {
    RunResult r = RunOn({command, "D:\\A.VEX", "D:\\OUT"});
    EXPECT_EQ(r.output.find("comment"), std::string::npos) << command;
  }
  RunResult x = RunOn({"x", "D:\\A.VEX", "D:\\OUT"});
  EXPECT_EQ(x.exitCode, 0);
  EXPECT_NE(x.output.find(kProcessingA + "\n\nMain comment\n\n"), std::string::npos) << x.output;
  EXPECT_NE(x.output.find("\n\nFile comment\n\n"), std::string::npos);
  EXPECT_LT(x.output.find("Main comment"), x.output.find("File comment"));
}

using ArchiveAndDestinationNames = TranscriptTree;

// Run in D:\SUB: the archive argument is completed with the current drive
// and directory and an extension; the destination is resolved from it.
TEST_F(ArchiveAndDestinationNames, ArchiveNameCompletion) {
  Mkdir("SUB");
  Mkdir("X.D");
  Build("SUB/S.VEX", {FileEntry("S.TXT", "s")});
  Build("A.VEX", {FileEntry("A.TXT", "a")});
  Build("X.D/IN.VEX", {FileEntry("I.TXT", "i")});
  vexwriter::ArchiveOptions sfx;
  sfx.prefix.assign(3000, 0x4D);
  Build("SUB/SFX.EXE", {FileEntry("X.TXT", "x")}, sfx);
  Build("SUB/SFX2.EXE", {FileEntry("X.TXT", "x")}, sfx);
  struct Case {
    const char* argument;
    const char* processed;  // nullptr: usage and exit code 8
  } cases[] = {
      // clang-format off
      {"S", "D:\\SUB\\S.VEX"},
      {"s", "D:\\SUB\\S.VEX"},
      {"D:S", "D:\\SUB\\S.VEX"},
      {"d:\\sub\\s", "D:\\SUB\\S.VEX"},
      {"\\A", "D:\\A.VEX"},
      {"..\\A", "D:\\SUB\\..\\A.VEX"},      // "." and ".." stay as written
      {"\\X.D\\IN", "D:\\X.D\\IN.VEX"},     // a dot in a directory is no extension
      {"S?", "D:\\SUB\\S.VEX"},             // wildcards: .VEX
      {"SFX", "D:\\SUB\\SFX.EXE"},          // no SFX.VEX: .EXE
      {"SF?2", nullptr},                    // wildcards look for SF?2.VEX only
      {"S.V", nullptr},                     // an extension is kept
      {"NONE", nullptr},
      // clang-format on
  };
  for (const Case& c : cases) {
    RunResult r = RunOn({"l", c.argument}, "", "SUB");
    if (c.processed) {
      EXPECT_EQ(r.exitCode, 0) << c.argument;
      EXPECT_NE(r.output.find(std::string("\n\n  Processing archive ") + c.processed + "\n"), std::string::npos)
          << c.argument << r.output;
    } else {
      EXPECT_EQ(r.exitCode, 8) << c.argument;
      EXPECT_EQ(AfterBanner(r.output), kUsageTail) << c.argument;
    }
  }
}

TEST_F(ArchiveAndDestinationNames, DestinationForms) {
  Mkdir("SUB");
  Build("A.VEX", {FileEntry("A.TXT", "a")});
  struct Case {
    const char* destination;  // nullptr: none given
    const char* output;       // the output path shown by the test
  } cases[] = {
      {nullptr, "D:\\SUB\\A.TXT"},
      {"OUT", "D:\\SUB\\OUT\\A.TXT"},
      {"out\\", "D:\\SUB\\OUT\\A.TXT"},
      {"\\OUT", "D:\\OUT\\A.TXT"},
      {"D:", "D:\\SUB\\A.TXT"},
      {"d:out\\", "D:\\SUB\\OUT\\A.TXT"},
      {"D:\\SUB\\", "D:\\SUB\\A.TXT"},
      {"..\\OUT", "D:\\SUB\\..\\OUT\\A.TXT"},
      {"E:", "E:\\A.TXT"},
      {"e:\\", "E:\\A.TXT"},
      {"E:X\\", "E:\\X\\A.TXT"},
      {"E:\\X\\Y\\", "E:\\X\\Y\\A.TXT"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"t", "D:\\A.VEX"};
    if (c.destination) args.push_back(c.destination);
    RunResult r = RunOn(args, "", "SUB");
    EXPECT_EQ(r.exitCode, 0) << (c.destination ? c.destination : "(none)");
    EXPECT_NE(r.output.find(std::string("\nTesting ") + c.output + kOk), std::string::npos)
        << (c.destination ? c.destination : "(none)") << r.output;
  }
}

// The archive search allows hidden and system files.
TEST_F(ArchiveAndDestinationNames, HiddenAndSystemArchivesAreFound) {
  Build("H.VEX", {FileEntry("H.TXT", "h")});
  if (setxattr(Path("H.VEX").c_str(), "user.DOSATTRIB", "0x26", 4, 0) != 0)
    GTEST_SKIP() << "no extended attributes here";
  for (const char* name : {"D:\\H.VEX", "D:\\*.VEX"}) {
    RunResult r = RunOn({"l", name});
    EXPECT_EQ(r.exitCode, 0) << name;
    EXPECT_NE(r.output.find("\xB3 H.TXT\n"), std::string::npos) << name << r.output;
  }
}

using ListingRows = TranscriptTree;

Bytes ListArchiveBytes(const std::vector<FileHeaderSpec>& files) {
  Bytes archive = MainHeader(MainHeaderSpec{});
  for (const FileHeaderSpec& f : files) {
    Bytes h = FileHeader(f);
    archive.insert(archive.end(), h.begin(), h.end());
  }
  return archive;
}

FileHeaderSpec Listed(const std::string& name, std::size_t packed, std::uint32_t size) {
  FileHeaderSpec f;
  f.name = name;
  f.size = size;
  f.data.assign(packed, 0x55);
  return f;
}

// Rows and totals of hand-made headers (the listing decodes nothing):
// ratio rounding, year modulo 100, the flag columns, the 32-character cut.
TEST_F(ListingRows, RowsRatiosFlagsAndTotals) {
  std::vector<FileHeaderSpec> files = {
      Listed("HALF.DAT", 512, 1000),  // 51.2
      Listed("UP.DAT", 1, 200),       // 0.5 rounds up
      Listed("DOWN.DAT", 1, 201),     // 0.497
      Listed("TWO.DAT", 2, 3),        // 66.7
      Listed("EMPTY.DAT", 3, 0),      // size 0: 100
      Listed("ZERO.DAT", 0, 7),
  };
  files[0].date = vexwriter::DosDate(2026, 12, 31);
  files[0].time = vexwriter::DosTime(23, 59, 58);
  files[1].date = vexwriter::DosDate(2100, 2, 1);               // year field 120
  files[2].flags = 0x1001;                                      // continued from the previous volume
  files[3].flags = 0x4001;                                      // encrypted
  std::string exact32 = "ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\A.TXT";  // 32 characters
  std::string long33 = "ABCDEFGHI\\ABCDEFGH\\ABCDEFGH\\A.TXT";  // 33 characters
  files[4].name = exact32;
  files[5].name = long33;
  WriteHostFile(Path("L.VEX"), ListArchiveBytes(files));
  RunResult r = RunOn({"v", "D:\\L.VEX"});
  EXPECT_EQ(r.exitCode, 0);
  const std::string expected =
      "\n\n  Processing archive D:\\L.VEX\n"
      "\nDate    \xB3Time \xB3Packed     \xB3Size     \xB3Ratio\xB3"
      "File\n"
      "\n31.12.26\xB3"
      "23:59\xB3        512\xB3     1000\xB3  51%\xB3 HALF.DAT"
      "\n01.02.00\xB3"
      "00:00\xB3          1\xB3      200\xB3   1%\xB3 UP.DAT"
      "\n01.01.80\xB3"
      "00:00\xB3<         1\xB3      201\xB3   0%\xB3 DOWN.DAT"
      "\n01.01.80\xB3"
      "00:00\xB3          2\xB3        3\xB3  67%\xB3*TWO.DAT"
      "\n01.01.80\xB3"
      "00:00\xB3          3\xB3        0\xB3 100%\xB3 " +
      exact32 +
      "\n01.01.80\xB3"
      "00:00\xB3          0\xB3        7\xB3   0%\xB3 ..\\" +
      long33.substr(1) + "\n\n                       519\xB3     1411\xB3  37%\xB3 6 files\n";
  EXPECT_EQ(AfterBanner(r.output), expected);
  // The plain list shows the last component only.
  RunResult plain = RunOn({"l", "D:\\L.VEX"});
  EXPECT_NE(plain.output.find("\xB3 A.TXT\n\n"), std::string::npos) << plain.output;
  EXPECT_EQ(plain.output.find("ABCDEFGH"), std::string::npos);
}

TEST_F(ListingRows, EmptyAndBrokenArchives) {
  WriteHostFile(Path("E.VEX"), ListArchiveBytes({}));
  RunResult empty = RunOn({"l", "D:\\E.VEX"});
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(AfterBanner(empty.output),
            "\n\n  Processing archive D:\\E.VEX\n"
            "\nDate    \xB3Time \xB3Packed     \xB3Size     \xB3Ratio\xB3"
            "File\n"
            "\n\n                         0\xB3        0\xB3 100%\xB3 0 files\n");
  Bytes broken = ListArchiveBytes({Listed("ONE.DAT", 4, 4), Listed("TWO.DAT", 4, 4)});
  broken[broken.size() - 6] ^= 0xFF;  // a byte of the second file's name
  WriteHostFile(Path("B.VEX"), broken);
  RunResult r = RunOn({"l", "D:\\B.VEX"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(" ONE.DAT\nError: archive is broken\n\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\xB3 1 file\n"), std::string::npos);
}

using OutputFileObstacles = TranscriptTree;

TEST_F(OutputFileObstacles, AlwaysHoldsForLaterArchivesOfTheRun) {
  Build("A1.VEX", {FileEntry("F.TXT", "first")});
  Build("A2.VEX", {FileEntry("F.TXT", "second"), FileEntry("G.TXT", "g")});
  Mkdir("OUT");
  Put("OUT/F.TXT", "old");
  Put("OUT/G.TXT", "old");
  RunResult r = RunOn({"x", "D:\\A?.VEX", "D:\\OUT"}, "a");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Count(r.output, kAsk), 1);
  EXPECT_NE(r.output.find(kAsk + "Always\nExtracting D:\\OUT\\F.TXT"), std::string::npos);
  EXPECT_EQ(Read("OUT/F.TXT"), "second");
  EXPECT_EQ(Read("OUT/G.TXT"), "g");
}

// What stands in the way of an output name, and what devex says about it:
// an output that could not be made ends the run with 7.
TEST_F(OutputFileObstacles, ObstaclesAndTheirMessages) {
  struct Case {
    const char* what;
    std::vector<vexwriter::Entry> entries;
    std::string keys;
    std::string message;
    int exitCode;
  } cases[] = {
      // clang-format off
      {"empty directory in the way is replaced", {FileEntry("EMPTYD.TXT", "new")}, "y",
       kAsk + "Yes\nExtracting D:\\OUT\\EMPTYD.TXT" + kOk, 0},
      {"full directory in the way", {FileEntry("FULLD.TXT", "new")}, "y",
       kAsk + "Yes\n Could not delete file or directory. Access denied.\n\n", 7},
      {"read-only file in the way", {FileEntry("RO.TXT", "new")}, "y",
       kAsk + "Yes\n Could not delete file or directory. Access denied.\n\n", 7},
      {"file in the way of a directory entry", {[] {
         vexwriter::Entry d;
         d.name = "PLAIN";
         d.directory = true;
         return d;
       }()},
       "", "\n Could not create directory: D:\\OUT\\PLAIN\n", 7},
      {"file in the way of the parent", {FileEntry("PLAIN\\F.TXT", "f")}, "",
       "\n Could not create destination file: D:\\OUT\\PLAIN\\F.TXT\n", 7},
      {"file in the way of a grandparent", {FileEntry("PLAIN\\DEEP\\F.TXT", "f"), FileEntry("LATER.TXT", "l")}, "",
       "\n Error while creating directory.\nError occurred during extraction\n", 7},
      // clang-format on
  };
  for (const Case& c : cases) {
    SetUp();
    std::vector<vexwriter::Entry> entries = c.entries;
    Build("A.VEX", entries);
    Mkdir("OUT");
    Mkdir("OUT/EMPTYD.TXT");
    Mkdir("OUT/FULLD.TXT");
    Put("OUT/FULLD.TXT/IN", "in");
    Put("OUT/RO.TXT", "old");
    chmod(Path("OUT/RO.TXT").c_str(), 0444);
    Put("OUT/PLAIN", "plain");
    RunResult r = RunOn({"x", "D:\\A.VEX", "D:\\OUT"}, c.keys);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << r.output;
    EXPECT_EQ(Read("OUT/RO.TXT"), "old") << c.what;
    EXPECT_EQ(Read("OUT/PLAIN"), "plain") << c.what;
    EXPECT_FALSE(Exists("OUT/LATER.TXT")) << c.what;  // the run ends after an error
    chmod(Path("OUT/RO.TXT").c_str(), 0644);
    TearDown();
  }
  SetUp();
}

// Without long names every component after the root is cut to 8.3, the
// destination's too; directory components take ~1, only the last
// component looks for a free number. (A plain FAT drive holds no long
// names, so the destination's 8.3 form is a directory of its own.)
TEST_F(OutputFileObstacles, ShortNamesOnAPlainDriveIncludeTheDestination) {
  Mkdir("E2");
  Build("A.VEX",
        {FileEntry("VERYLONGDIRECTORY\\FILE.TXT", "f"), FileEntry("SHORT.TXT", "s"), FileEntry("LONGERNAME.TXT", "l")});
  RunOptions fat = On("nn");
  fat.driveSpec = "C=;D=" + tree_ + ";E=" + tree_ + "/E2,nolfn";
  RunResult first = Run({"x", "D:\\A.VEX", "E:\\LONGDESTINATION"}, fat);
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(AfterBanner(first.output), kProcessingA + "\nExtracting E:\\LONGDE~1\\VERYLO~1\\FILE.TXT" + kOk +
                                           "\nExtracting E:\\LONGDE~1\\SHORT.TXT" + kOk +
                                           "\nExtracting E:\\LONGDE~1\\LONGER~1.TXT" + kOk + "\n");
  RunResult second = Run({"x", "D:\\A.VEX", "E:\\LONGDESTINATION"}, fat);
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(AfterBanner(second.output), kProcessingA + "\n File exists: E:\\LONGDE~1\\VERYLO~1\\FILE.TXT" + kAsk +
                                            "No" + "\n File exists: E:\\LONGDE~1\\SHORT.TXT" + kAsk + "No" +
                                            "\nExtracting E:\\LONGDE~1\\LONGER~2.TXT" + kOk + "\n");
  EXPECT_EQ(Read("E2/longde~1/LONGER~2.TXT"), "l");
}

using PasswordPrompt = TranscriptTree;

TEST_F(PasswordPrompt, PromptTranscriptAndIgnoredKeys) {
  Build("A.VEX", {Secret("F.TXT", SampleText(2000), "abc")});
  // Backspace on an empty line writes nothing; tab, DEL and bytes above 7Eh
  // are not stored.
  RunResult r = RunOn({"x", "D:\\A.VEX", "D:\\OUT"}, std::string("\ba\tb\x7f\xe9"
                                                                 "c\r"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(AfterBanner(r.output), kProcessingA + "\n Found encrypted file: D:\\OUT\\F.TXT\n  Enter password: " +
                                       "\nExtracting D:\\OUT\\F.TXT" + kOk + "\n");
  EXPECT_EQ(Read("OUT/F.TXT"), SampleText(2000));
  // The test command asks too; an empty line brings the whole question again.
  RunResult t = RunOn({"t", "D:\\A.VEX", "D:\\OUT"}, "\rxy\b\b\babc\r");
  EXPECT_EQ(t.exitCode, 0);
  EXPECT_EQ(AfterBanner(t.output), kProcessingA + "\n Found encrypted file: D:\\OUT\\F.TXT\n  Enter password: " +
                                       "\n Found encrypted file: D:\\OUT\\F.TXT\n  Enter password: \b \b\b \b" +
                                       "\nTesting D:\\OUT\\F.TXT" + kOk + "\n");
}

TEST_F(PasswordPrompt, CancelPaths) {
  struct Case {
    const char* what;
    std::string keys;
    std::string tail;  // the end of the output
  } cases[] = {
      {"ESC at the question", "abc\r\x1b",
       "\n Found encrypted file. Use current password? (Yes,Always,No,Cancel) Cancel"
       "\nError occurred during extraction\n"},
      {"Ctrl-C while typing",
       "ab\x03"
       "c\r",
       "\n  Enter password: \nError occurred during extraction\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    Build("A.VEX", {Secret("F.TXT", "one", "abc"), Secret("G.TXT", "two", "abc")});
    RunResult r = RunOn({"x", "D:\\A.VEX", "D:\\OUT"}, c.keys);
    EXPECT_EQ(r.exitCode, 255) << c.what;
    ASSERT_GE(r.output.size(), c.tail.size()) << c.what;
    EXPECT_EQ(r.output.substr(r.output.size() - c.tail.size()), c.tail) << c.what << r.output;
    EXPECT_FALSE(Exists("OUT/G.TXT")) << c.what;
    TearDown();
  }
  SetUp();
}

// Runs devex with keys already in the keyboard buffer at its first poll.
RunResult RunWithWaitingKeys(const std::string& tree, const std::vector<std::string>& args,
                             const std::string& waitingHex) {
  RunOptions options;
  options.driveSpec = "C=;D=" + tree;
  options.waitingKeys = waitingHex;
  return RunDevex(tree, args, options);
}

using KeysWhileRunning = TranscriptTree;

TEST_F(KeysWhileRunning, WaitingEscapeCancelsAtTheFirstPoll) {
  Build("A.VEX", {FileEntry("A.TXT", "a")});
  Build("B.VEX", {FileEntry("B.TXT", "b")});
  RunResult list = RunWithWaitingKeys(tree_, {"l", "D:\\*.VEX"}, "1B");
  EXPECT_EQ(list.exitCode, 255);
  // No rows, no totals, and no second archive.
  EXPECT_EQ(AfterBanner(list.output), kProcessingA +
                                          "\nDate    \xB3Time \xB3Packed     \xB3Size     \xB3Ratio\xB3"
                                          "File\n"
                                          "\nError occurred during extraction\n");
  RunResult extract = RunWithWaitingKeys(tree_, {"x", "D:\\A.VEX", "D:\\OUT"}, "1B");
  EXPECT_EQ(extract.exitCode, 255);
  EXPECT_EQ(AfterBanner(extract.output), kProcessingA + "\nError occurred during extraction\n");
  EXPECT_FALSE(Exists("OUT/A.TXT"));
  // Other waiting keys are read and forgotten.
  RunResult other = RunWithWaitingKeys(tree_, {"x", "D:\\A.VEX", "D:\\OUT"}, "7920");
  EXPECT_EQ(other.exitCode, 0);
  EXPECT_EQ(Read("OUT/A.TXT"), "a");
}

// Runs devex with standard output on a terminal, which is also its
// controlling terminal; keys from the script file DOSKEYS names.
RunResult RunOnTerminal(const std::string& tree, const std::vector<std::string>& args, const std::string& keys) {
  std::string keysFile = tree + "/.akeys";
  {
    std::ofstream k(keysFile, std::ios::binary);
    k << keys;
  }
  RunResult r;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return r;
  std::string slave = ptsname(master);
  testsupport::ProgramRun run;
  run.program = DEVEX_PATH;
  run.args = args;
  run.ownSession = true;
  run.terminal = slave;
  run.inFd = open(keysFile.c_str(), O_RDONLY);
  run.closeInChild = {master};
  run.dir = tree;
  run.set = {"DOSDRIVES=C=;D=" + tree, "DOSKEYS=" + keysFile};
  run.unset = {"DOSKEYSPID", "DOSMACHINE", "DOSTAIL"};
  pid_t pid = testsupport::Start(run);
  close(run.inFd);
  std::string output;
  for (int waited = 0; waited < 300;) {
    pollfd p = {master, POLLIN, 0};
    int ready = poll(&p, 1, 100);
    if (ready > 0) {
      char buffer[4096];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;  // the terminal's last holder has gone
      output.append(buffer, static_cast<std::size_t>(n));
    } else {
      ++waited;
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        pid = 0;
        break;
      }
    }
  }
  if (pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  close(master);
  unlink(keysFile.c_str());
  r.output = output;
  return r;
}

TEST_F(KeysWhileRunning, ListingPausesEveryFullPageOnATerminal) {
  std::vector<FileHeaderSpec> files;
  for (int i = 0; i < 30; ++i) files.push_back(Listed("R" + std::to_string(100 + i) + ".DAT", 1, 1));
  WriteHostFile(Path("P.VEX"), ListArchiveBytes(files));
  // Five lines for the heading and one per row: the pause comes before the
  // 19th row and not again for the last 12 rows and the totals.
  RunResult go = RunOnTerminal(tree_, {"l", "D:\\P.VEX"}, " ");
  EXPECT_EQ(go.exitCode, 0) << go.output;
  EXPECT_EQ(Count(go.output, "<-Press any key to continue->"), 1) << go.output;
  auto pause = go.output.find("<-Press any key to continue->");
  ASSERT_NE(pause, std::string::npos);
  EXPECT_NE(go.output.rfind("R117.DAT", pause), std::string::npos);
  EXPECT_EQ(go.output.rfind("R118.DAT", pause), std::string::npos);
  EXPECT_NE(go.output.find("R118.DAT", pause), std::string::npos);
  EXPECT_NE(go.output.find("30 files"), std::string::npos);
  // ESC at the pause ends the listing without totals.
  RunResult stop = RunOnTerminal(tree_, {"l", "D:\\P.VEX"}, "\x1b");
  EXPECT_EQ(stop.exitCode, 255);
  EXPECT_EQ(stop.output.find("R118.DAT"), std::string::npos) << stop.output;
  EXPECT_EQ(stop.output.find("files"), std::string::npos);
  EXPECT_NE(stop.output.find("Error occurred during extraction"), std::string::npos);
}

}  // namespace
}  // namespace vextest
