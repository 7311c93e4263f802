// The built qx with recorders as its unpackers and, where installed, the
// real Linux arj, lzop, unzip and clamscan.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/qx/dispatch/qx_run.h"

namespace {

const std::string kZip = std::string("PK\x03\x04", 4) + std::string(40, '\0');
const std::string kArj = std::string("\x60\xEA", 2) + std::string(40, '\0');
const std::string kJrc = "JRchive" + std::string(40, '\0');

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST_F(QxRun, NoProgramEndsWith253AndMakesNoDirectory) {
  Write("work/A.ZIP", kZip);
  QxResult r = Qx({"A.ZIP", "D:\\OUT\\"});
  EXPECT_EQ(r.exitCode, 253);
  EXPECT_NE(r.out.find("\r\nDecompress program not found! Action cancelled.\r\n\r\n"), std::string::npos) << r.out;
  EXPECT_FALSE(Exists("out"));
}

TEST_F(QxRun, TargetThatIsAFileEndsWith254) {
  Tool("unzip");
  Write("work/A.ZIP", kZip);
  Write("work/F.TXT", "x");
  QxResult r = Qx({"A.ZIP", "D:\\WORK\\F.TXT\\"});
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_NE(r.out.find("Cannot create directory D:\\WORK\\F.TXT!\r\n\r\n"), std::string::npos) << r.out;
  EXPECT_TRUE(Log().empty());
}

TEST_F(QxRun, ThreeArchivesSecondFails) {
  Tool("unzip");
  for (const char* n : {"A.ZIP", "B.ZIP", "C.ZIP"}) Write(std::string("work/") + n, kZip);
  Write("exitmap", "B.ZIP=3\n");
  QxResult r = Qx({"*.ZIP", "D:\\OUT\\", "/R", "/BD:\\BAD"}, {{"RECORDER_EXIT_FILE", Host("exitmap")}});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(Count(r.out, "Error 3 occured!\r\n"), 1) << r.out;
  EXPECT_NE(r.out.find("\r\nMoving archive B.ZIP to directory D:\\BAD\r\n\r\n"), std::string::npos) << r.out;
  EXPECT_TRUE(Exists("bad/B.ZIP"));
  EXPECT_FALSE(Exists("work/B.ZIP"));
  EXPECT_TRUE(Exists("work/A.ZIP"));
  EXPECT_TRUE(Exists("work/C.ZIP"));
  std::vector<ToolRecord> log = Log();
  ASSERT_EQ(log.size(), 3u);
  for (const ToolRecord& run : log) {
    EXPECT_EQ(Lower(run.cwd), Lower(Host("out")));
    ASSERT_GE(run.args.size(), 3u);
    EXPECT_EQ(run.args[0], "-o");
    EXPECT_EQ(run.args[1], "-s");
    EXPECT_EQ(run.args[2], "-C");
  }
}

TEST_F(QxRun, DeleteOnlyAfterSuccessfulExtraction) {
  Tool("unzip");
  for (const char* n : {"A.ZIP", "B.ZIP", "C.ZIP"}) Write(std::string("work/") + n, kZip);
  EXPECT_EQ(Qx({"A.ZIP", "/D"}).exitCode, 0);
  EXPECT_FALSE(Exists("work/A.ZIP"));
  EXPECT_EQ(Qx({"B.ZIP", "/D"}, {{"RECORDER_EXIT", "2"}}).exitCode, 2);
  EXPECT_TRUE(Exists("work/B.ZIP"));
  EXPECT_EQ(Qx({"C.ZIP", "/V", "/D"}).exitCode, 0);
  EXPECT_TRUE(Exists("work/C.ZIP"));
  EXPECT_EQ(Log().size(), 3u);
}

TEST_F(QxRun, ExemptTypeFailureIsIgnored) {
  Tool("jrce");
  Write("work/J.JRC", kJrc);
  QxResult r = Qx({"J.JRC", "/D", "/BD:\\BAD"}, {{"RECORDER_EXIT", "5"}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
  EXPECT_TRUE(Exists("work/J.JRC"));
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].program, "jrce");
}

TEST_F(QxRun, TargetNamedAfterTheArchive) {
  Tool("unzip");
  Write("work/NEWS.ZIP", kZip);
  EXPECT_EQ(Qx({"NEWS.ZIP", "/A"}).exitCode, 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Lower(Log()[0].cwd), Lower(Host("work/news")));
  EXPECT_TRUE(Exists("work/NEWS"));
}

TEST_F(QxRun, QuietOutputGoesToNul) {
  Tool("unzip");
  Write("work/A.ZIP", kZip);
  QxResult loud = Qx({"A.ZIP"});
  EXPECT_NE(loud.out.find("recorder unzip output"), std::string::npos) << loud.out;
  QxResult quiet = Qx({"A.ZIP", "/Q"});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.out.find("recorder unzip output"), std::string::npos) << quiet.out;
  std::vector<ToolRecord> log = Log();
  ASSERT_EQ(log.size(), 2u);
  // The plain line names UNZIP.EXE and starts it directly; the quiet line
  // names it without extension, so the interpreter runs it.
  EXPECT_EQ(log[0].parent, "qx");
  EXPECT_EQ(log[1].parent, "dosshell");
}

TEST_F(QxRun, HpackAlwaysRunsThroughTheInterpreter) {
  Tool("hpack");
  Write("work/H.HPK", "HPAK" + std::string(40, '\0'));
  EXPECT_EQ(Qx({"H.HPK"}).exitCode, 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].parent, "dosshell");
  EXPECT_EQ(Log()[0].args.size(), 4u);  // X -r H.HPK *
}

TEST_F(QxRun, PrintOutputGoesToPrn) {
  Tool("arj");
  Write("work/T.ARJ", kArj);
  QxResult r = Qx({"T.ARJ", "/P"}, {{"DOSPRN", Host("printer.txt")}});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out.find("recorder arj output"), std::string::npos) << r.out;
  EXPECT_NE(Read("printer.txt").find("recorder arj output"), std::string::npos);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].args.size(), 2u);  // "p" and the archive
}

TEST_F(QxRun, PkunzjrGetsItsLineWithoutFileSpecifications) {
  Tool("pkunzjr");
  Write("work/A.ZIP", kZip);
  Config({"zipu1=d:\\tools\\pkunzjr.exe"});
  QxResult r = Qx({"A.ZIP", "*.TXT", "/V"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].program, "pkunzjr");
  ASSERT_EQ(Log()[0].args.size(), 2u);
  EXPECT_EQ(Log()[0].args[0], "-v");
  EXPECT_EQ(Lower(Log()[0].args[1]), "a.zip");
}

TEST_F(QxRun, Uc2SelfExtractorIsRenamedForItsRunAndBack) {
  // An executable image of 32 bytes followed by the UC2 self-extractor mark.
  std::string sfx =
      std::string("MZ\x20\x00\x01\x00", 6) + std::string(26, '\0') + "UC2SFX Header" + std::string(20, '\0');
  Write("work/X.UC2", sfx);
  QxResult r = Qx({"X.UC2", "/T"});
  EXPECT_NE(r.out.find("\r\nOperation bei Archivtyp UC2-Sfx nicht m\x94glich.\r\n"), std::string::npos) << r.out;
  // The self-extractor is no host program, so its start fails (0x0300 + DOS
  // error); it has its own name back afterwards all the same.
  QxResult run = Qx({"X.UC2"});
  EXPECT_NE(run.out.find("Error 7"), std::string::npos) << run.out;
  EXPECT_TRUE(Exists("work/X.UC2"));
  EXPECT_FALSE(Exists("work/X.EXE"));
  EXPECT_EQ(Read("work/X.UC2"), sfx);
}

TEST_F(QxRun, ScanFollowsFirstSuccessfulArchiveAndEndsTheRun) {
  Tool("unzip");
  Tool("scan");
  for (const char* n : {"A.ZIP", "B.ZIP", "C.ZIP"}) Write(std::string("work/") + n, kZip);
  Write("exitmap", "A.ZIP=4\n");
  QxResult r = Qx({"*.ZIP", "D:\\OUT\\", "/S"}, {{"RECORDER_EXIT_FILE", Host("exitmap")}});
  EXPECT_EQ(r.exitCode, 252) << r.out;
  EXPECT_EQ(Count(r.out, "Error 4 occured!\r\n"), 1) << r.out;
  std::vector<ToolRecord> log = Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].program, "unzip");
  EXPECT_EQ(log[1].program, "unzip");
  EXPECT_EQ(log[2].program, "scan");
  EXPECT_EQ(log[2].tail, "D:\\OUT\\*.*");
  EXPECT_EQ(Lower(log[2].cwd), Lower(Host("work")));
}

TEST_F(QxRun, ScanWithoutScannerIsReportedPerArchive) {
  Tool("unzip");
  for (const char* n : {"A.ZIP", "B.ZIP"}) Write(std::string("work/") + n, kZip);
  QxResult r = Qx({"*.ZIP", "/S"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Count(r.out, "Viren-Scanner nicht gefunden!\r\n\r\n"), 2) << r.out;
}

// Real programs from the host.

TEST_F(QxRun, RealArjUnpacksIntoNewTarget) {
  if (!HostProgram("arj")) GTEST_SKIP() << "arj not installed";
  Write("work/f.txt", "hello arj\n");
  ASSERT_EQ(std::system(("cd " + Host("work") + " && arj a T.ARJ f.txt >/dev/null && rm f.txt").c_str()), 0);
  QxResult r = Qx({"T.ARJ", "D:\\NEWDIR\\", "/R"}, {}, "/usr/bin:/bin");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("newdir/f.txt"), "hello arj\n");
}

TEST_F(QxRun, RealLzopUnpacks) {
  if (!HostProgram("lzop")) GTEST_SKIP() << "lzop not installed";
  Write("work/f.txt", "hello lzo\n");
  ASSERT_EQ(std::system(("cd " + Host("work") + " && lzop -o F.LZO f.txt && rm f.txt").c_str()), 0);
  QxResult r = Qx({"F.LZO"}, {}, "/usr/bin:/bin");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("work/F"), "hello lzo\n");
}

TEST_F(QxRun, RealUnzipQuiet) {
  if (!HostProgram("unzip") || !HostProgram("zip")) GTEST_SKIP() << "zip/unzip not installed";
  Write("work/f.txt", "hello zip\n");
  ASSERT_EQ(std::system(("cd " + Host("work") + " && zip -q A.ZIP f.txt && rm f.txt").c_str()), 0);
  QxResult r = Qx({"A.ZIP", "D:\\OUT\\", "/Q"}, {}, "/usr/bin:/bin");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("out/f.txt"), "hello zip\n");
  EXPECT_EQ(r.out.find("inflating"), std::string::npos) << r.out;
}

TEST_F(QxRun, RealVirusScanMovesInfectedArchive) {
  if (!HostProgram("arj") || !HostProgram("clamscan") || !HostProgram("sigtool"))
    GTEST_SKIP() << "arj or clamav not installed";
  Write("work/f.txt", "harmless\n");
  Write("work/evil.dat", "this member stands for a virus 7d1f0c\n");
  std::string w = Host("work");
  ASSERT_EQ(std::system(("cd " + w +
                         " && sigtool --md5 evil.dat > ../test.hdb && arj a CLEAN.ARJ f.txt >/dev/null && "
                         "arj a BAD.ARJ evil.dat >/dev/null && rm f.txt evil.dat")
                            .c_str()),
            0);
  Write("tools/SCANVIR.BAT", "@ECHO OFF\r\nC:\\USR\\BIN\\CLAMSCAN.EXE --no-summary -d D:\\TEST.HDB %1\r\n");

  QxResult clean = Qx({"CLEAN.ARJ", "D:\\OUT\\", "/S", "/BD:\\BAD"}, {}, "/usr/bin:/bin");
  EXPECT_EQ(clean.exitCode, 252) << clean.out;
  EXPECT_TRUE(Exists("work/CLEAN.ARJ"));
  EXPECT_TRUE(Exists("out/f.txt"));
  EXPECT_EQ(clean.out.find("Moving archive"), std::string::npos) << clean.out;

  QxResult bad = Qx({"BAD.ARJ", "D:\\OUT2\\", "/S", "/BD:\\BAD"}, {}, "/usr/bin:/bin");
  EXPECT_EQ(bad.exitCode, 252) << bad.out;
  EXPECT_NE(bad.out.find("\r\nMoving archive BAD.ARJ to directory D:\\BAD\r\n\r\n"), std::string::npos) << bad.out;
  EXPECT_TRUE(Exists("bad/BAD.ARJ"));
  EXPECT_FALSE(Exists("work/BAD.ARJ"));
}

}  // namespace
