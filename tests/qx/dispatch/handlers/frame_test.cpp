// The dispatcher and the handler frame on a real temporary drive: program
// search, target directory, result check, bad-archive move, delete step,
// special steps and the virus scan.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "qx/dispatch/dispatch.h"
#include "qx/dispatch/find_tool.h"
#include "tests/qx/dispatch/dispatch_fixture.h"

namespace {

// A gtest death-test pattern that matches text literally.
std::string Literal(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

std::string CapturedDispatch() {
  testing::internal::CaptureStdout();
  Dispatch();
  return testing::internal::GetCapturedStdout();
}

using FindToolTest = DispatchTest;

TEST_F(FindToolTest, PlainNameInCurrentDirectoryStaysRelative) {
  Write("work/UNZIP.EXE");
  Write("tools/UNZIP.EXE");
  EXPECT_EQ(FindTool("UNZIP.EXE", "UNZIP32.EXE", "PKUNZIP.EXE").Str(), "UNZIP.EXE");
}

TEST_F(FindToolTest, PathSearchGivesAbsoluteNameAndKeepsSlotOrder) {
  Write("tools/PKUNZIP.EXE");
  Write("tools/UNZIP32.EXE");
  EXPECT_EQ(FindTool("UNZIP.EXE", "UNZIP32.EXE", "PKUNZIP.EXE").Str(), "D:\\TOOLS\\UNZIP32.EXE");
}

// Plain names are searched along PATH, slot after slot; the current
// directory only where PATH names it ("."), and its program stays relative.
// A program the archive brought never counts (the current directory is a
// target of the run).
TEST_F(FindToolTest, CurrentDirectoryOnlyWherePathNamesIt) {
  Write("tools/UNZIP.EXE");
  Write("work/PKUNZIP.EXE");
  Write("work/ARJ.EXE");
  EXPECT_EQ(FindTool("UNZIP.EXE", "", "PKUNZIP.EXE").Str(), "D:\\TOOLS\\UNZIP.EXE");
  EXPECT_EQ(FindTool("PKUNZIP.EXE", "", "").Str(), "PKUNZIP.EXE");
  dos::SetEnv("PATH", "D:\\TOOLS");
  EXPECT_EQ(FindTool("PKUNZIP.EXE", "", "UNZIP.EXE").Str(), "D:\\TOOLS\\UNZIP.EXE");
  EXPECT_EQ(FindTool("ARJ.EXE", "", "").Str(), "");
  EXPECT_EQ(FindTool("D:\\WORK\\ARJ.EXE", "", "").Str(), "D:\\WORK\\ARJ.EXE");  // as QX.CFG names it
}

TEST_F(FindToolTest, ConfiguredPathSearchesItsFileNameAndSkipsEmptySlots) {
  Write("tools/ARJ.EXE");
  EXPECT_EQ(FindTool("C:\\NOWHERE\\ARJ.EXE", "", "").Str(), "D:\\TOOLS\\ARJ.EXE");
  EXPECT_EQ(FindTool("NOPE.EXE", "", "ARJ.EXE").Str(), "D:\\TOOLS\\ARJ.EXE");
  EXPECT_EQ(FindTool("NOPE.EXE", "", "").Str(), "");
}

TEST_F(FindToolTest, DirectoryOfTheNameIsNoProgram) {
  std::filesystem::create_directories(Host("work/UNZIP.EXE"));
  std::filesystem::create_directories(Host("tools/UNZIP.EXE"));
  EXPECT_EQ(FindTool("UNZIP.EXE", "", "").Str(), "");
}

TEST_F(DispatchTest, NoProgramEndsWith253BeforeAnyDirectoryIsMade) {
  job.TypeCode = 2;
  job.UnpackDir = "D:\\OUT\\";
  EXPECT_EXIT(Dispatch(), testing::ExitedWithCode(253), "");
  EXPECT_FALSE(Exists("out"));
  testing::internal::CaptureStdout();
  EXPECT_EXIT(({ Dispatch(); }), testing::ExitedWithCode(253), "");
  testing::internal::GetCapturedStdout();
}

TEST_F(DispatchTest, NoProgramMessage) {
  job.TypeCode = 8;
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);  // the message, seen by the death test
        Dispatch();
      },
      testing::ExitedWithCode(253), Literal("\r\nDecompress program not found! Action cancelled.\r\n\r\n"));
}

TEST_F(DispatchTest, TargetThatIsAFileEndsWith254) {
  Write("work/UNZIP.EXE");
  Write("work/OUTFILE");
  job.TypeCode = 2;
  job.UnpackDir = "D:\\WORK\\OUTFILE\\";
  EXPECT_EXIT(
      {
        dup2(2, 1);
        Dispatch();
      },
      testing::ExitedWithCode(254), Literal("Cannot create directory D:\\WORK\\OUTFILE!\r\n\r\n"));
}

TEST_F(DispatchTest, MissingTargetIsCreatedAndLeftAgain) {
  Write("work/ARJ.EXE");
  job.TypeCode = 8;
  job.UnpackDir = "D:\\NEW\\DEEP\\";
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].dir, "D:\\NEW\\DEEP");
  EXPECT_EQ(fakeLauncher.runs[0].line, "ARJ.EXE x   D:\\WORK\\A.DAT ");
  EXPECT_TRUE(std::filesystem::is_directory(Host("new/deep")));
  EXPECT_EQ(GetDir(0).Str(), "D:\\WORK");
}

TEST_F(DispatchTest, FailureIsReportedRecordedAndMovedWithB) {
  Write("work/ARJ.EXE");
  Write("work/A.DAT");
  job.TypeCode = 8;
  options.MoveBadArchive = true;
  job.BadArchiveDir = "D:\\BAD";
  fakeLauncher.results = {3};
  std::string out = CapturedDispatch();
  EXPECT_EQ(out, "Error 3 occured!\r\n\r\nMoving archive A.DAT to directory D:\\BAD\r\n\r\n");
  EXPECT_EQ(job.ExitCode, 3);
  EXPECT_FALSE(Exists("work/A.DAT"));
  EXPECT_TRUE(Exists("bad/A.DAT"));
}

TEST_F(DispatchTest, ResultWordsAreSignedAndExitCodeIsNeverZero) {
  Write("work/ARJ.EXE");
  job.TypeCode = 8;
  struct {
    std::int16_t result;
    const char* text;
    std::uint8_t exitCode;
  } cases[] = {
      // clang-format off
      {0x0302, "Error 770 occured!\r\n", 2},
      {0x0100, "Error 256 occured!\r\n", 1},  // Ctrl-Break: the termination type
      {0x0200, "Error 512 occured!\r\n", 2},  // critical-error abort
      {-2, "Error -2 occured!\r\n", 0xFE},
      // clang-format on
  };
  for (const auto& c : cases) {
    fakeLauncher.results = {c.result};
    EXPECT_EQ(CapturedDispatch(), c.text);
    EXPECT_EQ(job.ExitCode, c.exitCode);
  }
  // A later success does not clear the recorded failure.
  EXPECT_EQ(CapturedDispatch(), "");
  EXPECT_EQ(job.ExitCode, 0xFE);
}

TEST_F(DispatchTest, ExemptTypesNeverFail) {
  const struct {
    int code;
    const char* tool;
  } exempt[] = {{42, "JRCE.EXE"}, {87, "XPACK.COM"}, {88, "XPACK.COM"}, {93, "XPACK.COM"}, {109, "ICOMP.EXE"}};
  for (const auto& e : exempt) {
    Write(std::string("work/") + e.tool);
    job.TypeCode = static_cast<std::uint8_t>(e.code);
    job.UnpackDir.Clear();
    options.MoveBadArchive = true;
    job.BadArchiveDir = "D:\\BAD";
    fakeLauncher.results = {5};
    EXPECT_EQ(CapturedDispatch(), "") << e.code;
    EXPECT_EQ(job.ExitCode, 0) << e.code;
  }
}

TEST_F(DispatchTest, BadArchiveMoveNeedsADirectory) {
  Write("work/ARJ.EXE");
  Write("work/A.DAT");
  Write("work/BADF");
  job.TypeCode = 8;
  options.MoveBadArchive = true;
  fakeLauncher.results = {1};
  EXPECT_EQ(CapturedDispatch(), "Error 1 occured!\r\n");  // empty BadArchiveDir: no move
  job.BadArchiveDir = "D:\\WORK\\BADF";
  fakeLauncher.results = {1};
  EXPECT_EQ(CapturedDispatch(), "Error 1 occured!\r\nCannot create directory D:\\WORK\\BADF!\r\n\r\n");
  EXPECT_TRUE(Exists("work/A.DAT"));
  // Without /B nothing moves.
  options.MoveBadArchive = false;
  job.BadArchiveDir = "D:\\BAD";
  fakeLauncher.results = {1};
  EXPECT_EQ(CapturedDispatch(), "Error 1 occured!\r\n");
  EXPECT_TRUE(Exists("work/A.DAT"));
}

TEST_F(DispatchTest, DeleteOnlyAfterSuccessfulExtraction) {
  Write("work/ARJ.EXE");
  job.TypeCode = 8;
  options.DeleteArchive = true;
  struct {
    const char* name;
    bool view, test, print;
    std::int16_t result;
    bool deleted;
  } cases[] = {
      // clang-format off
      {"extract ok", false, false, false, 0, true},
      {"extract failed", false, false, false, 2, false},
      {"list", true, false, false, 0, false},
      {"test", false, true, false, 0, false},
      {"print", false, false, true, 0, false},
      // clang-format on
  };
  for (const auto& c : cases) {
    Write("work/A.DAT");
    options.ViewContents = c.view;
    options.TestArchive = c.test;
    options.PrintFiles = c.print;
    fakeLauncher.results = {c.result};
    CapturedDispatch();
    EXPECT_EQ(!Exists("work/A.DAT"), c.deleted) << c.name;
  }
}

// A block whose line does not change with /V, /T or /P extracts anyway, and
// /D then deletes after the successful run; one whose line changes keeps it.
TEST_F(DispatchTest, DeleteFollowsTheRunThatHappened) {
  Write("work/FREEZE.EXE");
  Write("work/SAR.EXE");
  Write("work/UNZIP.EXE");
  Write("work/ARJ.EXE");
  options.DeleteArchive = true;
  struct {
    const char* name;
    int code;
    const char* switches;
    bool deleted;
  } cases[] = {
      // clang-format off
      {"freeze /V", 64, "V", true},   {"freeze /T", 64, "T", true},     {"freeze /P", 64, "P", true},
      {"sar /T", 36, "T", true},      {"unzip /Q /V", 2, "QV", true},   {"unzip /V", 2, "V", false},
      {"arj /V", 8, "V", false},      {"arj /T", 8, "T", false},
      // clang-format on
  };
  for (const auto& c : cases) {
    Write("work/A.DAT");
    const std::string sw = c.switches;
    options.ViewContents = sw.find('V') != std::string::npos;
    options.TestArchive = sw.find('T') != std::string::npos;
    options.PrintFiles = sw.find('P') != std::string::npos;
    options.Quiet = sw.find('Q') != std::string::npos;
    job.TypeCode = static_cast<std::uint8_t>(c.code);
    job.FileSpecs = "*.*";
    job.ToolAction.Clear();
    job.ToolOptions.Clear();
    job.ToolPassword.Clear();
    fakeLauncher.results = {0};
    CapturedDispatch();
    EXPECT_EQ(!Exists("work/A.DAT"), c.deleted) << c.name;
  }
}

TEST_F(DispatchTest, DeleteAfterEnteringTargetUsesAbsoluteName) {
  Write("work/UNZIP.EXE");
  Write("work/A.DAT");
  job.TypeCode = 2;
  job.UnpackDir = "D:\\OUT\\";
  options.DeleteArchive = true;
  Dispatch();
  EXPECT_FALSE(Exists("work/A.DAT"));
}

TEST_F(DispatchTest, NoDeleteForWwpackOrWhenNothingRan) {
  Write("work/WWPACK.EXE");
  Write("work/COMPRESS.EXE");
  Write("work/A.DAT");
  options.DeleteArchive = true;
  job.TypeCode = 58;
  Dispatch();
  EXPECT_TRUE(Exists("work/A.DAT"));
  job.TypeCode = 99;
  options.ViewContents = true;
  CapturedDispatch();
  EXPECT_TRUE(Exists("work/A.DAT"));
  EXPECT_TRUE(fakeLauncher.runs.size() == 1u);
}

TEST_F(DispatchTest, ReportOnlyAndUnknownCodesRunNothing) {
  Write("work/UNZIP.EXE");
  struct {
    int code;
    const char* shows;
  } cases[] = {{28, "(28)"}, {31, "(0)"}, {0, "(0)"}, {95, "(0)"}, {200, "(0)"}};
  for (const auto& c : cases) {
    job.TypeCode = static_cast<std::uint8_t>(c.code);
    std::string out = CapturedDispatch();
    EXPECT_NE(out.find(c.shows), std::string::npos) << c.code << ": " << out;
  }
  EXPECT_TRUE(fakeLauncher.runs.empty());
}

TEST_F(DispatchTest, ReportOnlyFileAfterAFailureShowsNoError) {
  Write("work/ARJ.EXE");
  job.TypeCode = 8;
  fakeLauncher.results = {3};
  EXPECT_EQ(CapturedDispatch(), "Error 3 occured!\r\n");
  job.TypeCode = 28;
  std::string out = CapturedDispatch();
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  EXPECT_NE(out.find("(28)"), std::string::npos) << out;
  EXPECT_EQ(job.ExitCode, 3);
}

TEST_F(DispatchTest, IdentifyOnlyReportsTheRealCode) {
  Write("work/UNZIP.EXE");
  options.IdentifyOnly = true;
  options.ScanViruses = true;
  job.TypeCode = 31;
  std::string out = CapturedDispatch();
  EXPECT_NE(out.find("(31)"), std::string::npos) << out;
  EXPECT_EQ(out.find("Viren"), std::string::npos);
  EXPECT_TRUE(fakeLauncher.runs.empty());
}

TEST_F(DispatchTest, ScanWithoutScannerIsReportedAfterSuccessOnly) {
  Write("work/ARJ.EXE");
  job.TypeCode = 8;
  options.ScanViruses = true;
  EXPECT_EQ(CapturedDispatch(), "Viren-Scanner nicht gefunden!\r\n\r\n");
  fakeLauncher.results = {1};
  EXPECT_EQ(CapturedDispatch(), "Error 1 occured!\r\n");
}

TEST_F(DispatchTest, VirusScanLineAndEnd) {
  Write("work/UNZIP.EXE");
  job.TypeCode = 2;
  options.ScanViruses = true;
  job.ScannerPath = "E:\\TOOLS\\F-PROT.EXE";
  job.UnpackDir = "D:\\OUT\\";
  EXPECT_EXIT(Dispatch(), testing::ExitedWithCode(252), Literal("RUN[E:\\TOOLS\\F-PROT.EXE D:\\OUT\\*.*] swap=0/0000"));
  job.FileSpecs = " *.TXT";
  EXPECT_EXIT(Dispatch(), testing::ExitedWithCode(252),
              Literal("RUN[E:\\TOOLS\\F-PROT.EXE D:\\OUT\\ *.TXT] swap=0/0000"));
  job.UnpackDir = "";
  job.FileSpecs = "*.*";
  job.ScannerPath = "SCANVIR.BAT";
  EXPECT_EXIT(Dispatch(), testing::ExitedWithCode(252), Literal("RUN[SCANVIR.BAT *.*] swap=1/0207"));
}

TEST_F(DispatchTest, VirusScanTargetAfterArjEmptiedSpecs) {
  Write("work/ARJ.EXE");
  job.TypeCode = 8;
  options.ScanViruses = true;
  job.ScannerPath = "D:\\TOOLS\\SCAN.EXE";
  job.UnpackDir = "D:\\OUT\\";
  EXPECT_EXIT(Dispatch(), testing::ExitedWithCode(252), Literal("RUN[D:\\TOOLS\\SCAN.EXE D:\\OUT\\]"));
}

TEST_F(DispatchTest, ScannerFindingMovesArchiveAndEndsWith252) {
  Write("work/ARJ.EXE");
  Write("work/A.DAT");
  job.TypeCode = 8;
  options.ScanViruses = true;
  options.MoveBadArchive = true;
  job.BadArchiveDir = "D:\\BAD";
  job.ScannerPath = "SCANVIR.BAT";
  fakeLauncher.results = {0, 1};
  EXPECT_EXIT(
      {
        dup2(2, 1);
        Dispatch();
      },
      testing::ExitedWithCode(252), Literal("\r\nMoving archive A.DAT to directory D:\\BAD\r\n\r\n"));
  EXPECT_TRUE(Exists("bad/A.DAT"));
}

TEST_F(DispatchTest, ReportOnlyFileStillLeadsToTheScan) {
  options.ScanViruses = true;
  job.ScannerPath = "SCAN.EXE";
  job.TypeCode = 28;
  EXPECT_EXIT(Dispatch(), testing::ExitedWithCode(252), Literal("RUN[SCAN.EXE *.*]"));
}

TEST_F(DispatchTest, LineIsCutAt255) {
  Write("work/PKUNZIP.EXE");
  job.TypeCode = 2;
  job.FileSpecs = " " + std::string(250, 'F');
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  std::string expected = ("PKUNZIP.EXE  -d  A.DAT  " + std::string(250, 'F')).substr(0, 255);
  EXPECT_EQ(fakeLauncher.runs[0].line, expected);
}

TEST_F(DispatchTest, SwapFieldsArePassedToTheLauncher) {
  Write("work/ARJ.EXE");
  job.TypeCode = 8;
  options.SwapAllowed = true;
  options.SwapMethods = 0x0207;
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_TRUE(fakeLauncher.runs[0].swapAllowed);
  EXPECT_EQ(fakeLauncher.runs[0].swapMethods, 0x0207);
}

// An MZ header whose image size is 16 bytes.
const char kDosExe[] = "MZ\x10\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00";

TEST_F(DispatchTest, Uc2SelfExtractorRunsUnderExeNameAndGetsItsNameBack) {
  Write("work/X.UC2", std::string(kDosExe, sizeof kDosExe - 1));
  job.TypeCode = 10;
  job.ArchiveName = "X.UC2";
  options.Quiet = true;  // has no effect on this line
  bool exeDuringRun = false;
  fakeLauncher.duringRun = [&] { exeDuringRun = Exists("work/X.EXE") && !Exists("work/X.UC2"); };
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].line, "X.EXE -o .");
  EXPECT_TRUE(exeDuringRun);
  EXPECT_TRUE(Exists("work/X.UC2"));
  EXPECT_FALSE(Exists("work/X.EXE"));
}

TEST_F(DispatchTest, Uc2SelfExtractorWithTargetAndExistingExe) {
  Write("work/SUB/X.UC2", std::string(kDosExe, sizeof kDosExe - 1));
  job.TypeCode = 10;
  job.ArchiveName = "SUB\\X.UC2";
  job.UnpackDir = "D:\\OUT\\";
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].line, "SUB\\X.EXE -o D:\\OUT\\");
  EXPECT_EQ(fakeLauncher.runs[0].dir, "D:\\WORK");
  // A file of the .EXE name in the way: nothing runs, nothing is said.
  Write("work/SUB/X.EXE");
  fakeLauncher.Reset();
  EXPECT_EQ(CapturedDispatch(), "");
  EXPECT_TRUE(fakeLauncher.runs.empty());
  EXPECT_TRUE(Exists("work/SUB/X.UC2"));
}

TEST_F(DispatchTest, Uc2SelfExtractorCannotListOrTest) {
  Write("work/X.UC2", std::string(kDosExe, sizeof kDosExe - 1));
  job.TypeCode = 10;
  job.ArchiveName = "X.UC2";
  options.ViewContents = true;
  options.DeleteArchive = true;
  EXPECT_EQ(CapturedDispatch(), "\r\nOperation bei Archivtyp UC2-Sfx nicht m\x94glich.\r\n");
  EXPECT_TRUE(fakeLauncher.runs.empty());
  EXPECT_TRUE(Exists("work/X.UC2"));
}

TEST_F(DispatchTest, SkyAnswersWithAAndCleansUp) {
  Write("work/SKY.EXE");
  Write("work/SKYTMP2.&&&");
  job.TypeCode = 76;
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].keys, "A");
  EXPECT_EQ(fakeLauncher.runs[0].line, "SKY.EXE x A.DAT ");
  EXPECT_TRUE(fakeLauncher.stuffed.empty());
  EXPECT_FALSE(Exists("work/SKYTMP2.&&&"));

  fakeLauncher.Reset();
  options.NoPaths = true;
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].keys, "");
  EXPECT_EQ(fakeLauncher.clears, 1);

  fakeLauncher.Reset();
  options.Quiet = true;
  Dispatch();
  EXPECT_EQ(fakeLauncher.runs[0].keys, "A");
  EXPECT_EQ(fakeLauncher.runs[0].line, "SKY e A.DAT  >NUL");
}

TEST_F(DispatchTest, LzsWithoutLhaBesideLharkIsNotFound) {
  Write("work/LHARK.EXE");
  Write("tools/LHA.EXE");  // not beside the LHARK found
  job.TypeCode = 107;
  EXPECT_EXIT(Dispatch(), testing::ExitedWithCode(253), "");
  std::filesystem::remove(Host("work/LHARK.EXE"));
  Write("tools/LHARK.EXE");
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].line, "D:\\TOOLS\\LHA.EXE x -a  A.DAT  *.*");
}

TEST_F(DispatchTest, XpackDataEntersOnlyAnExistingTarget) {
  Write("work/XPACK.COM");
  job.TypeCode = 87;
  job.UnpackDir = "D:\\OUT\\";
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].line, "XPACK -e  D:\\WORK\\A.DAT *.*");
  EXPECT_EQ(fakeLauncher.runs[0].dir, "D:\\WORK");
  EXPECT_FALSE(Exists("out"));

  std::filesystem::create_directories(Host("out"));
  fakeLauncher.Reset();
  job.ArchiveName = "A.DAT";
  job.UnpackDir = "D:\\OUT\\";
  Dispatch();
  EXPECT_EQ(fakeLauncher.runs[0].dir, "D:\\OUT");
  EXPECT_EQ(GetDir(0).Str(), "D:\\WORK");
}

TEST_F(DispatchTest, XpackFailureKeepsArchiveUnderD) {
  Write("work/XPACK.COM");
  Write("work/A.DAT");
  job.TypeCode = 87;
  options.DeleteArchive = true;
  fakeLauncher.results = {4};
  EXPECT_EQ(CapturedDispatch(), "");
  EXPECT_TRUE(Exists("work/A.DAT"));
}

}  // namespace
