// QX typed the way a Linux user types it: long host names, host paths, a
// target that is a host directory, names in the host's letter case, a
// scanner that gets the unpacked files. The unpackers are recorders; each
// row checks the archive they got, where they ran and what the switches did.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/qx/dispatch/qx_run.h"
#include "tests/support/program_run.h"

namespace {

const std::string kZip = std::string("PK\x03\x04", 4) + std::string(40, '\0');
const std::string kArj = std::string("\x60\xEA", 2) + std::string(40, '\0');
const std::string kLzo = std::string("\x89LZO\0\r\n\x1a\n", 9) + std::string(40, '\0');
const std::string kGzip = std::string("\x1f\x8b\x08\x00", 4) + std::string(40, '\0');

class LinuxCommandLine : public QxRun {
 protected:
  void SetUp() override {
    QxRun::SetUp();
    for (const char* tool : {"arj", "unzip", "lzop", "scanner"}) Tool(tool);
    Write("work/backup-final.ARJ", kArj);
    Write("work/My Photos 2024.zip", kZip);
    Write("work/gzfile.txt.gz", kGzip);
    Write("work/REPORT2024.ARJ", kArj);
    Write("work/REPORT20.ARJ", kArj);
    Write("work/DATA.ARJ", kArj);
    Write("work/SUB/DATA.ARJ", kArj);
    Write("work/data.lzo", kLzo);
    Write("work/secret.zip", kZip);
    Write("x/a.zip", kZip);
  }
  // The one unpacker run of the last qx call.
  ToolRecord OnlyRun() {
    std::vector<ToolRecord> runs = Log();
    EXPECT_EQ(runs.size(), 1u);
    return runs.empty() ? ToolRecord{} : runs.back();
  }
  static bool HasArg(const ToolRecord& r, const std::string& arg) {
    for (const std::string& a : r.args)
      if (a == arg) return true;
    return false;
  }
  static std::string Args(const ToolRecord& r) {
    std::string all;
    for (const std::string& a : r.args) all += "[" + a + "]";
    return all;
  }
};

// Long host names and host paths are found and identified.
TEST_F(LinuxCommandLine, IdentifyByHostNames) {
  struct Case {
    std::string typed;
    std::string shownPattern;  // the name in the report
    std::string type;
  } cases[] = {
      // A long name is reported as typed (QX reads the alias).
      {"backup-final.ARJ", "backup-final\\.ARJ", "ARJ \\(8\\)"},
      {"My Photos 2024.zip", "My Photos 2024\\.zip", "ZIP \\(2\\)"},
      {"gzfile.txt.gz", "gzfile\\.txt\\.gz", "TGZ \\(57\\)"},
      {root_ + "/x/a.zip", "D:\\\\X\\\\A\\.ZIP", "ZIP \\(2\\)"},
      {"../x/a.zip", "D:\\\\X\\\\A\\.ZIP", "ZIP \\(2\\)"},
      {"./SUB/DATA.ARJ", "SUB\\\\DATA\\.ARJ", "ARJ \\(8\\)"},
  };
  for (const Case& c : cases) {
    QxResult r = Qx({c.typed, "/I"});
    EXPECT_TRUE(
        std::regex_match(r.out, std::regex("\r\nThe archive type of " + c.shownPattern + " is:  " + c.type + "\r\n")))
        << c.typed << ": " << r.out;
    EXPECT_NE(r.exitCode, 255) << c.typed;
  }
}

// A name whose directory or drive does not exist is not found.
TEST_F(LinuxCommandLine, MissingDirectoryOrDriveIsFileNotFound) {
  for (const char* typed : {"D:\\NONEXIST\\*.*", "F:\\X.ZIP", "nodir/a.zip"}) {
    QxResult r = Qx({typed, "/I"});
    EXPECT_EQ(r.exitCode, 255) << typed;
    EXPECT_NE(r.out.find(" is:  File not found (255)\r\n"), std::string::npos) << typed << r.out;
  }
}

// A long name that an 8.3 cut would turn into another file's name unpacks
// (and deletes) its own archive only.
TEST_F(LinuxCommandLine, LongNameNeverMeansTheFileItsCutNames) {
  QxResult r = Qx({"REPORT2024.ARJ", "OUT\\", "/D"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ToolRecord run = OnlyRun();
  EXPECT_TRUE(HasArg(run, Host("work/REPORT2024.ARJ"))) << Args(run);
  EXPECT_EQ(run.cwd, Host("work/out"));
  EXPECT_FALSE(Exists("work/REPORT2024.ARJ"));
  EXPECT_TRUE(Exists("work/REPORT20.ARJ"));
}

// SUB/DATA.ARJ is the archive in SUB, and "/DATA.ARJ" switches nothing on.
TEST_F(LinuxCommandLine, SlashInTheArchiveNameSeparatesDirectories) {
  QxResult r = Qx({"SUB/DATA.ARJ"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ToolRecord run = OnlyRun();
  EXPECT_TRUE(HasArg(run, "SUB/DATA.ARJ")) << Args(run);  // relative, as typed
  EXPECT_EQ(run.cwd, Host("work"));
  EXPECT_TRUE(Exists("work/SUB/DATA.ARJ"));  // no /D
  EXPECT_TRUE(Exists("work/DATA.ARJ"));
}

// Host paths as archive and target: the target is where the unpacker runs,
// and nothing in the path is taken for a switch.
TEST_F(LinuxCommandLine, HostPathsAsArchiveAndTarget) {
  struct Case {
    std::vector<std::string> typed;
    std::string archive;        // the archive argument the unpacker got
    std::string file;           // the archive, relative to the tree
    std::string cwd;            // where it ran
    std::string replaceSwitch;  // an argument /R gives, "" when not checked
  } cases[] = {
      // clang-format off
      {{"./data.lzo", "D:\\OUT\\", "/R"}, Host("work/data.lzo"), "work/data.lzo", Host("out"), ""},
      {{"My Photos 2024.zip", root_ + "/out2/"}, Host("work/My Photos 2024.zip"), "work/My Photos 2024.zip",
       Host("out2"), ""},
      {{root_ + "/x/a.zip", root_ + "/out3/", "/R"}, Host("x/a.zip"), "x/a.zip", Host("out3"), "-o"},
      // Unpacked where it lies: the name stays relative, in the host's case.
      {{"secret.zip", "/Q", "/R"}, "secret.zip", "work/secret.zip", Host("work"), "-o"},
      {{"backup-final.ARJ", "/R"}, "backup-final.ARJ", "work/backup-final.ARJ", Host("work"), ""},
      // clang-format on
  };
  for (const Case& c : cases) {
    std::remove(Host("log").c_str());
    QxResult r = Qx(c.typed);
    EXPECT_EQ(r.exitCode, 0) << c.typed[0] << r.out;
    ToolRecord run = OnlyRun();
    EXPECT_TRUE(HasArg(run, c.archive)) << c.typed[0] << Args(run);
    EXPECT_EQ(run.cwd, c.cwd) << c.typed[0];
    if (!c.replaceSwitch.empty()) {
      EXPECT_TRUE(HasArg(run, c.replaceSwitch)) << c.typed[0] << Args(run);
    }
    EXPECT_TRUE(Exists(c.file)) << c.typed[0];  // no /D, no mail mode
  }
}

// The file specifications reach the host unpacker in the case typed.
TEST_F(LinuxCommandLine, FileSpecificationsKeepTheirCase) {
  QxResult r = Qx({"backup-final.ARJ", "*.txt", "D:\\OUT\\", "/R"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ToolRecord run = OnlyRun();
  EXPECT_TRUE(HasArg(run, Host("work/backup-final.ARJ"))) << Args(run);
  EXPECT_TRUE(HasArg(run, "*.txt")) << Args(run);
  EXPECT_EQ(run.cwd, Host("out"));
}

// The scanner batch file hands the scanner the unpacked files themselves.
TEST_F(LinuxCommandLine, ScannerGetsTheUnpackedFiles) {
  Write("tools/SCANVIR.BAT", "@ECHO OFF\r\nSCANNER %1\r\n");  // along PATH
  QxResult r = Qx({"secret.zip", "D:\\SCAN\\", "/S"}, {{"RECORDER_TOUCH", "made.txt"}});
  EXPECT_EQ(r.exitCode, 252) << r.out;
  std::vector<ToolRecord> runs = Log();
  ASSERT_EQ(runs.size(), 2u) << r.out;
  EXPECT_EQ(runs[1].program, "scanner");
  EXPECT_EQ(runs[1].args, std::vector<std::string>{Host("scan/made.txt")});
}

// Output in a pipe or file: code page 437 by default, UTF-8 when asked;
// what a DOS program redirects for its child stays code page 437.
TEST_F(LinuxCommandLine, OutputEncodingOutsideTheTerminal) {
  const std::string cp437Title = " \xFE\xFE\xFE Quexor \xFE\xFE\xFE,";
  const std::string utf8Title = " \xE2\x96\xA0\xE2\x96\xA0\xE2\x96\xA0 Quexor \xE2\x96\xA0\xE2\x96\xA0\xE2\x96\xA0,";
  EXPECT_EQ(Qx({}).out.substr(0, cp437Title.size()), cp437Title);
  EXPECT_EQ(Qx({}, {{"DOSCONSOLE", "cp437"}}).out.substr(0, cp437Title.size()), cp437Title);
  QxResult utf8 = Qx({}, {{"DOSCONSOLE", "utf8"}});
  EXPECT_EQ(utf8.out.substr(0, utf8Title.size()), utf8Title);
  EXPECT_NE(utf8.out.find("(overwrite mode)\r\n"), std::string::npos);

  testsupport::ProgramRun run;
  run.program = Host("bin/dosshell");
  run.args = {"/C", "D:\\BIN\\QX.EXE >USAGE.TXT"};
  run.dir = Host("work");
  run.inheritInput = true;
  run.out = testsupport::ProgramRun::Out::kInherit;
  run.set = {"DOSDRIVES=D=" + root_, "DOSCONSOLE=utf8"};
  run.unset = {"DOSTAIL", "COMSPEC"};
  testsupport::Run(run);
  EXPECT_EQ(Read("work/usage.txt").substr(0, cp437Title.size()), cp437Title);
}

}  // namespace
