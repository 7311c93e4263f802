// End-to-end runs of the built qx in temporary trees mapped as DOS drives:
// usage, the "File not found" report, the archive loop, mail mode and
// where QX.CFG is read from.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    " \xFE\xFE\xFE Quexor \xFE\xFE\xFE,  Version 1.33b\r\n\r\n"
    " Syntax:        QX archive_name [filespec(s)] [targetpath\\] [switches]\r\n"
    " All parameters in brackets are optional. Meaning of the parameters:\r\n\r\n"
    " Archive name:  The archive or sfx file to be unpacked (wildcards allowed)\r\n"
    " Filespec(s):   The file(s) to be decompressed (wildcards allowed)\r\n"
    " Targetpath:    Directory to unpack the archive into (default: current dir,\r\n"
    "                the backslash at the end is mandatory).\r\n"
    " Switches:      /D    Delete archive after successful unpacking\r\n"
    "                /I    Identify only, don't unpack archive\r\n"
    "                /M    unpack Mailarchives (see documentation)\r\n"
    "                /N    do Not use embedded paths while unpacking\r\n"
    "                /P    Print file(s) on standard output device (if possible)\r\n"
    "                /Q    Quiet mode, suppresses shell output (where possible)\r\n"
    "                /R    Replace existing files (overwrite mode)\r\n"
    "                /S    Scan unpacked files for viruses\r\n"
    "                /T    Test archive integrity\r\n"
    "                /U    Update mode (decomp. only newer and nonexistent files)\r\n"
    "                /V    View archive contents\r\n"
    "                /Bdir move Bad archive to specified dir\r\n"
    "                /GPW  supply password PW for Garbled file\r\n"
    "                /X    XMS/EMS/disk swapping allowed\r\n"
    "                /A    target directory = Archive name";

// A minimal ZIP local header is enough for identification.
const char kZipBytes[] = "PK\x03\x04\x14\x00\x00\x00\x00\x00junkjunkjunkjunkjunkjunk";

std::string Report(const std::string& name, const std::string& type, int code) {
  return "\r\nThe archive type of " + name + " is:  " + type + " (" + std::to_string(code) + ")\r\n";
}

class QxRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testsupport::MakeTempDir("qq");
    ASSERT_FALSE(root_.empty());
    fs::create_directories(root_ + "/in");
    fs::create_directories(root_ + "/work");
  }
  void TearDown() override { testsupport::RemoveTree(root_); }

  ProgramResult Qx(const std::vector<std::string>& args, const std::string& program = QX_PATH) {
    return RunProgram(program, args, {{"DOSDRIVES", "D=" + root_}}, root_ + "/work");
  }
  void Write(const std::string& rel, const std::string& bytes) {
    fs::create_directories(fs::path(root_ + "/" + rel).parent_path());
    std::ofstream(root_ + "/" + rel, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& rel) { return fs::exists(root_ + "/" + rel); }

  std::string root_;
};

TEST_F(QxRun, UsageWithoutParameterOrWithFirstSlashQuestionMark) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/?"}, {"/?", "A.ZIP"}}) {
    const ProgramResult r = Qx(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kUsage);
  }
}

TEST_F(QxRun, SlashQuestionMarkInALaterPositionIsNoUsage) {
  const ProgramResult r = Qx({"NONE.ZIP", "/?"});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, Report("NONE.ZIP", "File not found", 255));
}

TEST_F(QxRun, NothingMatchingReportsFileNotFoundEvenWhenQuiet) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"D:\\IN\\*.ZZZ"}, {"d:\\in\\*.zzz", "/Q"}, {"D:\\IN\\*.ZZZ", "/I"}}) {
    const ProgramResult r = Qx(args);
    EXPECT_EQ(r.exitCode, 255) << args[0];
    EXPECT_EQ(r.out, "\r\nThe archive type of D:\\IN\\*.ZZZ is:  File not found (255)\r\n");
  }
}

TEST_F(QxRun, MissingDirectoryOrDriveIsFileNotFound) {
  for (const char* name : {"D:\\NONE\\*.*", "Q:\\X.ZIP"}) {
    for (const char* sw : {"/I", "/R"}) {
      const ProgramResult r = Qx({name, sw});
      EXPECT_EQ(r.exitCode, 255) << name << sw;
      EXPECT_EQ(r.out, Report(name, "File not found", 255)) << name << sw;
    }
  }
  // Mail mode over a missing inbound directory processes nothing, quietly.
  const ProgramResult mail = Qx({"D:\\NONE", "/M"});
  EXPECT_EQ(mail.exitCode, 0);
  EXPECT_EQ(mail.out, "");
}

TEST_F(QxRun, IdentifyOnlyEndsWithTheTypeCodeOfTheLastFile) {
  Write("in/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("in/b.txt", "plain text, no archive at all");
  Write("in/c.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"D:\\IN\\*.*", "/I", "/Q"});
  // Three reports (/Q does not silence /I), the exit code is the last one's.
  const std::regex report("\r\nThe archive type of D:\\\\IN\\\\([A-Z.]+) is:  [^\r]* \\(([0-9]+)\\)\r\n");
  int count = 0;
  std::string lastCode;
  for (std::sregex_iterator it(r.out.begin(), r.out.end(), report), end; it != end; ++it) {
    ++count;
    lastCode = (*it)[2];
  }
  EXPECT_EQ(count, 3) << r.out;
  EXPECT_EQ(std::to_string(r.exitCode), lastCode);
}

TEST_F(QxRun, NameWithoutExtensionGetsADot) {
  Write("in/arc", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"D:\\IN\\ARC", "/I"});
  EXPECT_EQ(r.out, Report("D:\\IN\\ARC.", "ZIP", 2));
  EXPECT_EQ(r.exitCode, 2);
}

TEST_F(QxRun, RelativeNamesAndTheStartDirectory) {
  Write("work/sub/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"SUB\\A.ZIP", "/I"});
  EXPECT_EQ(r.out, Report("SUB\\A.ZIP", "ZIP", 2));
}

// Mail mode with files of no known type: the filter decides which are
// reported; nothing is unpacked, so nothing is deleted.
TEST_F(QxRun, MailModeFiltersWeekdayExtensionsAndCleansUp) {
  for (const char* name : {"x.mo0", "x.sa9", "x.tuz", "x.mo", "x.zip"}) Write(std::string("in/") + name, "junk");
  // Something left in the temporary directory goes back into the inbound one.
  Write("in/mtmp$$$/left.txt", "left");
  const ProgramResult r = Qx({"D:\\IN\\", "/M"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* name : {"X.MO0", "X.SA9", "X.TUZ", "X.MO"})
    EXPECT_NE(r.out.find(Report(std::string("D:\\IN\\") + name, "unknown", 0)), std::string::npos) << name;
  EXPECT_EQ(r.out.find("X.ZIP"), std::string::npos);
  EXPECT_FALSE(Exists("in/mtmp$$$"));
  EXPECT_TRUE(Exists("in/left.txt"));
  EXPECT_TRUE(Exists("in/x.mo0"));
}

TEST_F(QxRun, MailModeWithExplicitDirectoryCreatesAndRemovesItsTempDir) {
  Write("in/x.fr1", "junk");
  const ProgramResult r = Qx({"D:\\IN", "D:\\OUT\\NEW", "/M"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find(Report("D:\\IN\\X.FR1", "unknown", 0)), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_directory(root_ + "/out/new"));
  EXPECT_FALSE(Exists("out/new/mtmp$$$"));
}

TEST_F(QxRun, MailModeEndsWith254WhenTheTempDirCannotBeMade) {
  Write("in/x.we1", "junk");
  Write("in/mtmp$$$", "a file in the way");
  const ProgramResult r = Qx({"D:\\IN", "/M"});
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_EQ(r.out, "Kann Verzeichnis D:\\IN\\MTMP$$$ nicht erzeugen!\r\n\r\n");
}

TEST_F(QxRun, MailModeOverMissingInboundDoesNothing) {
  const ProgramResult r = Qx({"D:\\NOPE", "/M"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(Exists("nope"));
}

// QX.CFG counts only in the program's own directory: a fake unpacker
// named there runs; the same file in the current directory has no effect.
TEST_F(QxRun, ConfigFileIsReadFromTheProgramDirectoryOnly) {
  fs::create_directories(root_ + "/bin");
  fs::create_directories(root_ + "/tools");
  fs::copy_file(QX_PATH, root_ + "/bin/qx");
  fs::copy_file(SHELL_PATH, root_ + "/bin/dosshell");
  for (const char* tool : {"rec", "nope"}) {
    Write(std::string("tools/") + tool, std::string("#!/bin/sh\necho ran >> \"${0%/*}/") + tool + ".log\"\nexit 0\n");
    chmod((root_ + "/tools/" + tool).c_str(), 0755);
  }
  Write("work/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  // Only the first 127 characters of a line count; LF alone ends a line
  // too; Ctrl-Z ends the file. NOPE must never be chosen.
  const std::string cfg = "; tools\r\n  zipu1=D:\\TOOLS\\REC.EXE  \n" + std::string(127, 'x') +
                          "ZIPU1=D:\\TOOLS\\NOPE.EXE\r\nZIPU1 =D:\\TOOLS\\NOPE.EXE\r\n"
                          "\x1A\r\nZIPU1=D:\\TOOLS\\NOPE.EXE\r\n";
  Write("work/QX.CFG", cfg);
  const std::string qx = root_ + "/bin/qx";
  ProgramResult r = RunProgram(qx, {"A.ZIP"}, {{"DOSDRIVES", "D=" + root_}, {"PATH", "/nonexistent"}}, root_ + "/work");
  EXPECT_EQ(r.exitCode, 253) << r.out;
  EXPECT_FALSE(Exists("tools/rec.log"));

  Write("bin/QX.CFG", cfg);
  r = RunProgram(qx, {"A.ZIP"}, {{"DOSDRIVES", "D=" + root_}, {"PATH", "/nonexistent"}}, root_ + "/work");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(Exists("tools/rec.log")) << r.out;
  EXPECT_FALSE(Exists("tools/nope.log"));

  // With /I the configuration is not even read; identification only.
  fs::remove(root_ + "/tools/rec.log");
  r = RunProgram(qx, {"A.ZIP", "/I"}, {{"DOSDRIVES", "D=" + root_}, {"PATH", "/nonexistent"}}, root_ + "/work");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_FALSE(Exists("tools/rec.log"));
}

// The scanner script for /S: SCANVIR.BTM only when the interpreter answers
// the 4DOS/NDOS check and COMSPEC does not name COMMAND.
TEST_F(QxRun, BtmScannerOnlyUnder4DosOrNDos) {
  fs::create_directories(root_ + "/bin");
  fs::copy_file(QX_PATH, root_ + "/bin/qx");
  fs::copy_file(SHELL_PATH, root_ + "/bin/dosshell");
  fs::copy_file(SHELL_PATH, root_ + "/bin/command");
  Write("bin/scanvir.btm", "@ECHO BTM SCAN\r\n");
  Write("bin/scanvir.bat", "@ECHO BAT SCAN\r\n");
  Write("work/x.dat", "no archive");
  struct Case {
    const char* machine;
    const char* comspec;
    bool btm;
  } cases[] = {{"", nullptr, false},
               {"shell=4dos", nullptr, true},
               {"shell=ndos", nullptr, true},
               {"shell=4dos", "command", false}};
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> env = {
        {"DOSDRIVES", "D=" + root_}, {"PATH", "/nonexistent"}, {"DOSMACHINE", c.machine}};
    if (c.comspec) env.push_back({"COMSPEC", root_ + "/bin/" + c.comspec});
    const ProgramResult r = RunProgram(root_ + "/bin/qx", {"X.DAT", "/S"}, env, root_ + "/work");
    EXPECT_EQ(r.exitCode, 252) << c.machine;
    EXPECT_EQ(r.out.find("BTM SCAN") != std::string::npos, c.btm) << c.machine << " " << r.out;
  }
}

// Every match goes through the same target and switches; a failure of one
// unpacker run is the exit code even when later archives succeed.
TEST_F(QxRun, EveryMatchIsUnpackedAndAFailureIsKept) {
  fs::create_directories(root_ + "/bin");
  fs::copy_file(QX_PATH, root_ + "/bin/qx");
  fs::copy_file(SHELL_PATH, root_ + "/bin/dosshell");
  Write("tools/rec",
        "#!/bin/sh\necho \"$PWD|$*\" >> \"${0%/*}/rec.log\"\n"
        "case \"$*\" in *b.zip*) exit 7;; esac\nexit 0\n");
  chmod((root_ + "/tools/rec").c_str(), 0755);
  Write("bin/QX.CFG", "ZIPU1=D:\\TOOLS\\REC.EXE\r\n");
  for (const char* name : {"a.zip", "b.zip", "c.zip"})
    Write(std::string("in/") + name, std::string(kZipBytes, sizeof kZipBytes - 1));

  const ProgramResult r = RunProgram(root_ + "/bin/qx", {"D:\\IN\\*.ZIP", "D:\\OUT\\", "/R"},
                                     {{"DOSDRIVES", "D=" + root_}, {"PATH", "/nonexistent"}}, root_ + "/work");
  EXPECT_EQ(r.exitCode, 7) << r.out;
  std::ifstream log(root_ + "/tools/rec.log");
  std::string line;
  int runs = 0;
  std::string seen;
  while (std::getline(log, line)) {
    ++runs;
    EXPECT_EQ(line.substr(0, line.find('|')), root_ + "/out") << line;
    for (const char* name : {"a.zip", "b.zip", "c.zip"})
      if (line.find(name) != std::string::npos) seen += name;
  }
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(seen.size(), 15u) << seen;
}

// A full mail run with a fake unpacker that writes one file into the
// directory it runs in: the file lands in MTMP$$$, is moved into the inbound
// directory at the end, the archive is deleted
// after its successful run, and MTMP$$$ is gone.
TEST_F(QxRun, MailModeMovesUnpackedFilesBackAndDeletesTheArchive) {
  fs::create_directories(root_ + "/bin");
  fs::copy_file(QX_PATH, root_ + "/bin/qx");
  fs::copy_file(SHELL_PATH, root_ + "/bin/dosshell");
  Write("tools/unzip", "#!/bin/sh\necho \"$PWD\" > unpacked.txt\nexit 0\n");
  chmod((root_ + "/tools/unzip").c_str(), 0755);
  Write("in/x.mo0", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("in/keep.zip", std::string(kZipBytes, sizeof kZipBytes - 1));

  const ProgramResult r = RunProgram(root_ + "/bin/qx", {"D:\\IN", "/M"},
                                     {{"DOSDRIVES", "D=" + root_}, {"PATH", root_ + "/tools"}}, root_ + "/work");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::ifstream in(root_ + "/in/unpacked.txt");
  std::string where;
  std::getline(in, where);
  EXPECT_EQ(where, root_ + "/in/mtmp$$$");
  EXPECT_FALSE(Exists("in/x.mo0"));
  EXPECT_TRUE(Exists("in/keep.zip"));
  EXPECT_FALSE(Exists("in/mtmp$$$"));
}

// Run from the interpreter, QX shares its current directory: removing the
// mail temporary directory leaves QX in the inbound directory, and the exit
// action must take the caller back to where it was.
TEST_F(QxRun, StartDirectoryIsBackForTheCallingInterpreter) {
  fs::create_directories(root_ + "/bin");
  fs::copy_file(QX_PATH, root_ + "/bin/qx");
  fs::copy_file(SHELL_PATH, root_ + "/bin/dosshell");
  Write("in/x.mo0", "junk");
  Write("t.bat", "@ECHO OFF\r\nD:\r\nCD \\WORK\r\nD:\\BIN\\QX D:\\IN /M >NUL\r\nCD\r\n");
  const ProgramResult r =
      RunProgram(root_ + "/bin/dosshell", {"/C", "D:\\T.BAT"}, {{"DOSDRIVES", "D=" + root_}}, root_);
  EXPECT_EQ(r.out, "D:\\WORK\r\n");
  EXPECT_FALSE(Exists("in/mtmp$$$"));
}

// /B: an archive whose unpacker fails is moved to the directory given,
// however the value ends.
TEST_F(QxRun, FailedArchiveMovesToTheBadArchiveDirectory) {
  fs::create_directories(root_ + "/bin");
  fs::copy_file(QX_PATH, root_ + "/bin/qx");
  fs::copy_file(SHELL_PATH, root_ + "/bin/dosshell");
  Write("tools/unzip", "#!/bin/sh\nexit 7\n");
  chmod((root_ + "/tools/unzip").c_str(), 0755);
  for (const char* bad : {"/BD:\\BAD\\", "/bd:\\bad/X"}) {
    Write("in/b.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
    const ProgramResult r = RunProgram(root_ + "/bin/qx", {"D:\\IN\\*.ZIP", bad},
                                       {{"DOSDRIVES", "D=" + root_}, {"PATH", root_ + "/tools"}}, root_ + "/work");
    EXPECT_EQ(r.exitCode, 7) << bad;
    EXPECT_NE(r.out.find("D:\\BAD"), std::string::npos) << r.out;
    EXPECT_FALSE(Exists("in/b.zip")) << bad;
    EXPECT_TRUE(Exists("bad/b.zip")) << bad;
    fs::remove(root_ + "/bad/b.zip");
  }
}

// /A: each archive gets a directory named after it below the target.
TEST_F(QxRun, TargetFromArchiveName) {
  fs::create_directories(root_ + "/bin");
  fs::copy_file(QX_PATH, root_ + "/bin/qx");
  fs::copy_file(SHELL_PATH, root_ + "/bin/dosshell");
  Write("tools/unzip", "#!/bin/sh\necho \"$PWD\" >> \"${0%/*}/rec.log\"\nexit 0\n");
  chmod((root_ + "/tools/unzip").c_str(), 0755);
  for (const char* name : {"first.zip", "second"})
    Write(std::string("in/") + name, std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = RunProgram(root_ + "/bin/qx", {"D:\\IN\\*.*", "D:\\OUT\\", "/A"},
                                     {{"DOSDRIVES", "D=" + root_}, {"PATH", root_ + "/tools"}}, root_ + "/work");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::ifstream log(root_ + "/tools/rec.log");
  std::string all((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(all.find(root_ + "/out/first\n"), std::string::npos) << all;
  EXPECT_NE(all.find(root_ + "/out/second\n"), std::string::npos) << all;
}

}  // namespace
