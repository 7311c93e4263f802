// A second, independent look at QX's driver: the reading of the command
// line (switches, /B and /G values, target and file specifications, archive
// names, the mail filter), the lines of QX.CFG, and whole runs of the built
// qx in temporary trees with fake unpackers that record where they ran
// and the command tail they were given.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/strings.h"
#include "qx/dispatch/tool_names.h"
#include "qx/driver/driver.h"
#include "qx/job.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- switches

TEST(SwitchFields, EachLetterSetsItsOwnField) {
  struct Case {
    char letter;
    bool Options::*field;
  } cases[] = {{'D', &Options::DeleteArchive},  {'I', &Options::IdentifyOnly},  {'M', &Options::MailMode},
               {'N', &Options::NoPaths},        {'P', &Options::PrintFiles},    {'Q', &Options::Quiet},
               {'R', &Options::Replace},        {'S', &Options::ScanViruses},   {'T', &Options::TestArchive},
               {'U', &Options::UpdateOnly},     {'V', &Options::ViewContents},  {'A', &Options::TargetFromName},
               {'B', &Options::MoveBadArchive}, {'G', &Options::PasswordGiven}, {'X', &Options::SwapAllowed}};
  for (const Case& c : cases) {
    // Written in lower case and glued to the archive name: still found.
    const std::string typed = std::string(" a.zip/") + static_cast<char>(c.letter + 32);
    SetSwitches(UpperText(ShortString(typed)));
    for (const Case& other : cases)
      EXPECT_EQ(options.*other.field, other.letter == c.letter) << typed << " " << other.letter;
    EXPECT_EQ(options.SwapMethods, c.letter == 'X' ? 0x0207 : 0) << typed;
  }
  // A letter without its slash, or a slash with a blank, is no switch.
  SetSwitches(" R.ZIP / R -R");
  EXPECT_FALSE(options.Replace);
}

TEST(SwitchFields, ViewBeforePrintBeforeTest) {
  struct Case {
    const char* tail;
    bool view, print, test;
  } cases[] = {{" A /V /P /T", true, false, false},    {" A /V /T", true, false, false},
               {" A /P /V", true, false, false},       {" A /T /P", false, true, false},
               {" A /T", false, false, true},          {" A /P", false, true, false},
               {" A /T/N/R/U/G/Q", false, false, true}};
  for (const Case& c : cases) {
    SetSwitches(c.tail);
    EXPECT_EQ(options.ViewContents, c.view) << c.tail;
    EXPECT_EQ(options.PrintFiles, c.print) << c.tail;
    EXPECT_EQ(options.TestArchive, c.test) << c.tail;
  }
}

TEST(SwitchFields, BadArchiveDirectoryValue) {
  struct Case {
    const char* upperTail;
    const char* dir;
  } cases[] = {{" A.ZIP /BC:\\BAD\\", "C:\\BAD"},
               {" A.ZIP /BC:\\BAD\\ /X", "C:\\BAD"},
               {" A.ZIP /BC:\\BAD/X", "C:\\BAD"},
               {" A.ZIP /B /X", ""},
               {" A.ZIP /B", ""},
               {" A.ZIP /BC:\\", "C:\\"},
               {" A.ZIP /BC:", "C:"},
               {" A.ZIP /BC:\\BAD\\\\", "C:\\BAD\\"},
               {" A.ZIP/BD:\\X /R", "D:\\X"},
               {" A.ZIP /BONE /BTWO", "ONE"},
               {" A.ZIP /B\\ /Q", "\\"},
               {" A.ZIP /B/X", ""},
               {" A.ZIP /BBAD\\SUB\\/X", "BAD\\SUB"}};
  for (const Case& c : cases) EXPECT_EQ(BadArchiveDirFrom(c.upperTail), c.dir) << c.upperTail;
}

TEST(SwitchFields, PasswordAsTyped) {
  struct Case {
    const char* tail;
    const char* password;
  } cases[] = {{" a.zip /GSecRet /x", "SecRet"},
               {" a.zip /x /gSecRet", "SecRet"},
               {" a.zip /gAb/dC /r", "Ab/dC"},
               {" a.zip /g /r", ""},
               {" a.zip /gOne /gTwo", "One"},
               {" a.zip/g\x81"
                "ber",
                "\x81"
                "ber"},
               {" a.zip /G", ""},
               {" a.zip /gx\ty z", "x\ty"}};
  for (const Case& c : cases) {
    const ShortString tail(c.tail);
    EXPECT_EQ(PasswordFrom(tail, UpperText(tail)), c.password) << c.tail;
  }
}

TEST(SwitchFields, TargetAndFileSpecifications) {
  struct Case {
    const char* upperTail;
    const char* target;
    const char* fileSpecs;
  } cases[] = {
      {" D:\\IN\\*.ZIP C:\\OUT\\ /R /Q", "C:\\OUT\\", "*.*"},
      {" A.ZIP \\*.TXT \\*.DOC", "", " \\*.TXT \\*.DOC"},
      {" A.ZIP /R \\*.TXT", "", "*.*"},
      {" A.ZIP C:\\OUT", "", " C:\\OUT"},
      {" A.ZIP  X.TXT  C:\\OUT\\", "C:\\OUT\\", "  X.TXT "},
      {" A.ZIP X.TXT C:\\OUT\\/R", "C:\\OUT\\", " X.TXT"},
      {" A.ZIP X.TXT E:", "E:", " X.TXT"},
      {" A.ZIP C:\\OUT\\ X.TXT", "", " C:\\OUT\\ X.TXT"},
      {" A.ZIP C:\\OUT\\", "C:\\OUT\\", "*.*"},
      {" D:\\IN\\", "D:\\IN\\", "*.*"},
      {" A.ZIP X.TXT/R C:\\OUT\\", "", " X.TXT"},
      {" A.ZIP", "", "*.*"},
  };
  for (const Case& c : cases) {
    const TargetAndSpecs r = SplitTargetAndSpecs(c.upperTail);
    EXPECT_EQ(r.Target, c.target) << c.upperTail;
    EXPECT_EQ(r.FileSpecs, c.fileSpecs) << c.upperTail;
  }
}

TEST(ArchiveSpecNames, DirectoryOfTheSpecWithTheFoundName) {
  const std::string deep = "D:\\AAAAAAA1\\AAAAAAA2\\AAAAAAA3\\AAAAAAA4\\AAAAAAA5\\AAAAAAA6\\AAAAAAA7";
  ASSERT_EQ(deep.size(), 65u);
  struct Case {
    std::string spec, found, name;
  } cases[] = {{"D:\\IN\\*.ZIP", "A.ZIP", "D:\\IN\\A.ZIP"},
               {"D:*.ZIP", "A.ZIP", "D:A.ZIP"},
               {"*.*", "ARC", "ARC."},
               {"D:\\*.*", "ARC", "D:\\ARC."},
               {"SUB\\*.*", "A.", "SUB\\A."},
               {"\\*.ARJ", "A.ARJ", "\\A.ARJ"},
               {deep + "\\*.ZIP", "ARCHIVE1.ZIP", deep + "\\ARCHIVE1.ZIP"},
               {deep + "\\*.*", "ARCHIVE1", deep + "\\ARCHIVE1."}};
  for (const Case& c : cases)
    EXPECT_EQ(ArchiveNameFor(ShortString(c.spec, 79), c.found.c_str()), c.name.c_str()) << c.spec << " " << c.found;
  // The directory part holds 67 characters, the name 79.
  const std::string deeper = deep + "\\BBBBBBBB";
  EXPECT_EQ(ArchiveNameFor(ShortString(deeper + "\\*.*", 79), "ARCHIVE1.ZIP"), (deep + "\\B\\ARCHIVE1.ZI").c_str());
}

TEST(MailFilterRule, WeekdayAndLastCharacter) {
  struct Case {
    const char* name;
    bool passes;
  } cases[] = {{"X.MO0", true},         {"X.SA9", true},  {"X.TUZ", true}, {"X.MO", true},   {"X.ZIP", false},
               {"X.SU", true},          {"X.WEA", true},  {"X.TH1", true}, {"X.FR_", false}, {"X.FRa", false},
               {"X.MOO", true},         {"X.OM1", false}, {"X.M", false},  {"X.", false},    {"X", false},
               {"D:\\SU.MO\\X", false}, {"X.mo1", false}, {"MO.X", false}};
  for (const Case& c : cases) EXPECT_EQ(PassesMailFilter(c.name), c.passes) << c.name;
}

// ---------------------------------------------------------------- QX.CFG lines

class ConfigEntries : public ::testing::Test {
 protected:
  void SetUp() override { ResetToolNames(); }
  void TearDown() override { ResetToolNames(); }
};

constexpr int kZip = 4, kUc2 = 8;

TEST_F(ConfigEntries, LineRules) {
  struct Case {
    std::string line;
    int family, slot;
    std::string value;  // the entry afterwards
  } cases[] = {
      // clang-format off
      {"zipu1=c:\\util\\unzip.exe", kZip, 1, "C:\\UTIL\\UNZIP.EXE"},
      {"   ZIPU1=X.EXE   ", kZip, 1, "X.EXE"},
      {"ZIPU1 =X.EXE", kZip, 1, "UNZIP.EXE"},
      {"ZIPU1\t=X.EXE", kZip, 1, "UNZIP.EXE"},
      {"\tZIPU1=X.EXE", kZip, 1, "UNZIP.EXE"},
      {"ZIPU1=", kZip, 1, "UNZIP.EXE"},
      {"ZIPU1=   ", kZip, 1, "UNZIP.EXE"},
      {"ZIPU1= X.EXE", kZip, 1, " X.EXE"},
      {"ZIPU1=\tX.EXE\t", kZip, 1, "\tX.EXE\t"},
      {"ZIPU1=" + std::string(100, 'v'), kZip, 1, "UNZIP.EXE"},      // cut, another name
      {std::string(120, ' ') + "ZIPU1=XYZ.EXE", kZip, 1, "UNZIP.EXE"},  // line longer than 127
      {"UC2U2=X.EXE", kUc2, 2, "X.EXE"},
      {"uc2u3=y.exe", kUc2, 3, "Y.EXE"},
      {"UC2U2=X.EXE", kUc2, 1, "UC.EXE"},
      {"ZIPU1=c:\\\x81" "ber.exe", kZip, 1, "C:\\\x9A" "BER.EXE"},
      {"ZIPU1=A=B", kZip, 1, "A=B"},
      {"ZIPU1X=A", kZip, 1, "UNZIP.EXE"},
      {"REM ZIPU1=A", kZip, 1, "UNZIP.EXE"},
      // clang-format on
  };
  for (const Case& c : cases) {
    ResetToolNames();
    ApplyConfigLine(ShortString(c.line));
    EXPECT_EQ(ToolName(c.family, c.slot), ShortString(c.value)) << "[" << c.line << "]";
  }
}

TEST_F(ConfigEntries, EveryKeyOnlyItsOwnEntry) {
  for (int f = 1; f <= kToolFamilies; ++f)
    for (int s = 1; s <= kToolSlots; ++s) {
      ResetToolNames();
      ApplyConfigLine(ShortString(std::string(ToolKeyPrefix(f)) + "u" + std::to_string(s) + "=new.exe"));
      for (int g = 1; g <= kToolFamilies; ++g)
        for (int t = 1; t <= kToolSlots; ++t) {
          const bool mine = g == f && t == s;
          if (mine) {
            EXPECT_EQ(ToolName(g, t), "NEW.EXE") << f << "/" << s;
          } else if (ToolName(g, t) == "NEW.EXE") {
            ADD_FAILURE() << "key of " << f << "/" << s << " also set " << g << "/" << t;
          }
        }
    }
}

// ---------------------------------------------------------------- whole runs

const char kZipBytes[] = "PK\x03\x04\x14\x00\x00\x00\x00\x00junkjunkjunkjunkjunkjunk";

std::string Report(const std::string& name, const std::string& type, int code) {
  return "\r\nThe archive type of " + name + " is:  " + type + " (" + std::to_string(code) + ")\r\n";
}

class QxRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testsupport::MakeTempDir("qa");
    ASSERT_FALSE(root_.empty());
    fs::create_directories(root_ + "/work");
    fs::create_directories(root_ + "/in");
    InstallQx("bin");
  }
  void TearDown() override { testsupport::RemoveTree(root_); }

  void InstallQx(const std::string& rel) {
    fs::create_directories(root_ + "/" + rel);
    fs::copy_file(QX_PATH, root_ + "/" + rel + "/qx", fs::copy_options::overwrite_existing);
    fs::copy_file(SHELL_PATH, root_ + "/" + rel + "/dosshell", fs::copy_options::overwrite_existing);
  }
  void Write(const std::string& rel, const std::string& bytes) {
    fs::create_directories(fs::path(root_ + "/" + rel).parent_path());
    std::ofstream(root_ + "/" + rel, std::ios::binary) << bytes;
  }
  void Tool(const std::string& name, const std::string& body) {
    Write("tools/" + name, "#!/bin/sh\n" + body);
    chmod((root_ + "/tools/" + name).c_str(), 0755);
  }
  std::string Read(const std::string& rel) {
    std::ifstream in(root_ + "/" + rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& rel) { return fs::exists(root_ + "/" + rel); }
  ProgramResult Qx(const std::vector<std::string>& args, const std::string& path = "/nonexistent",
                   const std::string& bin = "bin") {
    return RunProgram(root_ + "/" + bin + "/qx", args, {{"DOSDRIVES", "D=" + root_}, {"PATH", path}}, root_ + "/work");
  }

  std::string root_;
};

TEST_F(QxRuns, UsageReportAndSilentEnds) {
  const std::string usageStart = " \xFE\xFE\xFE Quexor \xFE\xFE\xFE,  Version 1.33b\r\n\r\n";
  const std::string usageEnd = "                /A    target directory = Archive name";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // "usage" for the usage text
  } cases[] = {
      {{}, 0, "usage"},
      {{"/?"}, 0, "usage"},
      {{"/?", "/I"}, 0, "usage"},
      {{"a.zip", "/?"}, 255, Report("A.ZIP", "File not found", 255)},
      {{"d:\\in\\none.*", "/q"}, 255, Report("D:\\IN\\NONE.*", "File not found", 255)},
      {{"D:\\IN\\*.*", "/I"}, 255, Report("D:\\IN\\*.*", "File not found", 255)},
      // Mail mode searches the inbound directory for everything.
      {{"D:\\IN\\", "/M"}, 255, Report("D:\\IN\\*.*", "File not found", 255)},
      // A missing drive or directory holds no such file either; only mail
      // mode over a missing inbound directory ends without a word.
      {{"Q:\\*.ZIP"}, 255, Report("Q:\\*.ZIP", "File not found", 255)},
      {{"Q:\\*.ZIP", "/I"}, 255, Report("Q:\\*.ZIP", "File not found", 255)},
      {{"D:\\NODIR\\A.ZIP", "/I"}, 255, Report("D:\\NODIR\\A.ZIP", "File not found", 255)},
      {{"D:\\NODIR", "/M"}, 0, ""},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Qx(c.args);
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.exitCode, c.exitCode) << what;
    if (c.out == "usage") {
      EXPECT_EQ(r.out.substr(0, usageStart.size()), usageStart) << what;
      ASSERT_GE(r.out.size(), usageEnd.size());
      EXPECT_EQ(r.out.substr(r.out.size() - usageEnd.size()), usageEnd) << what;
      EXPECT_EQ(r.out.size(), 1371u) << what;
    } else {
      EXPECT_EQ(r.out, c.out) << what;
    }
  }
  EXPECT_FALSE(Exists("nodir"));
}

// The found name joined to a deep directory is the whole name.
TEST_F(QxRuns, IdentifyInADeepDirectory) {
  const std::string rel = "aaaaaaa1/aaaaaaa2/aaaaaaa3/aaaaaaa4/aaaaaaa5/aaaaaaa6/aaaaaaa7";
  const std::string dos = "D:\\AAAAAAA1\\AAAAAAA2\\AAAAAAA3\\AAAAAAA4\\AAAAAAA5\\AAAAAAA6\\AAAAAAA7";
  Write(rel + "/archive1.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  ProgramResult r = Qx({dos + "\\*.ZIP", "/I"});
  EXPECT_EQ(r.out, Report(dos + "\\ARCHIVE1.ZIP", "ZIP", 2));
  EXPECT_EQ(r.exitCode, 2);
  fs::rename(root_ + "/" + rel + "/archive1.zip", root_ + "/" + rel + "/archive1");
  r = Qx({dos + "\\ARCH*", "/I"});
  EXPECT_EQ(r.out, Report(dos + "\\ARCHIVE1.", "ZIP", 2));
  EXPECT_EQ(r.exitCode, 2);
}

// The search finds files only: a directory that matches is skipped, and a
// pattern that matches nothing but directories is "File not found".
TEST_F(QxRuns, SearchFindsFilesNotDirectories) {
  fs::create_directories(root_ + "/in/sub.zip");
  Write("in/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  ProgramResult r = Qx({"D:\\IN\\*.ZIP", "/I"});
  EXPECT_EQ(r.out, Report("D:\\IN\\A.ZIP", "ZIP", 2));
  r = Qx({"D:\\IN\\SUB.*", "/I"});
  EXPECT_EQ(r.out, Report("D:\\IN\\SUB.*", "File not found", 255));
  EXPECT_EQ(r.exitCode, 255);
}

// The scanner for /S: SCANVIR.BAT, then F-PROT.EXE, then SCAN.EXE; the
// first one found scans, and QX ends with 252 after it.
TEST_F(QxRuns, ScannerOrder) {
  Tool("unzip", "exit 0\n");
  for (const char* scanner : {"f-prot", "scan"})
    Tool(scanner, std::string("echo ") + scanner + " >> \"${0%/*}/scan.log\"\nexit 0\n");
  Write("work/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  struct Case {
    const char* remove;  // host file removed before the run
    const char* used;    // the scanner in the log, empty for none
    int exitCode;
  } cases[] = {{"", "f-prot\n", 252}, {"tools/f-prot", "scan\n", 252}, {"tools/scan", "", 0}};
  for (const Case& c : cases) {
    if (*c.remove) fs::remove(root_ + "/" + c.remove);
    fs::remove(root_ + "/tools/scan.log");
    const ProgramResult r = Qx({"A.ZIP", "/S"}, root_ + "/tools");
    EXPECT_EQ(r.exitCode, c.exitCode) << c.used << r.out;
    EXPECT_EQ(Read("tools/scan.log"), c.used);
    EXPECT_EQ(r.out.find("Viren-Scanner nicht gefunden!") != std::string::npos, c.exitCode == 0) << r.out;
  }
}

// Mail mode under /I: the filter still decides, but no temporary directory
// is made and none is cleaned up.
TEST_F(QxRuns, MailModeWithIdentifyOnly) {
  Write("in/x.mo0", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("in/x.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"D:\\IN", "/M", "/I"});
  EXPECT_EQ(r.out, Report("D:\\IN\\X.MO0", "ZIP", 2));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_FALSE(Exists("in/mtmp$$$"));
  EXPECT_TRUE(Exists("in/x.mo0"));
}

// QX.CFG beside QX is found there, with QX at the root of a drive and in a
// directory deep enough that the file's path is longer than a directory.
TEST_F(QxRuns, ConfigBesideQxAtTheRootAndInADeepDirectory) {
  Tool("rec", "echo ran >> \"${0%/*}/rec.log\"\nexit 0\n");
  Write("work/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  for (const std::string rel : {"", "bbbbbbb1/bbbbbbb2/bbbbbbb3/bbbbbbb4/bbbbbbb5/bbbbbbb6/bbbbbbb7"}) {
    InstallQx(rel);
    Write(rel + "/QX.CFG", "zipu1=d:\\tools\\rec.exe\r\n");
    fs::remove(root_ + "/tools/rec.log");
    const ProgramResult r = Qx({"A.ZIP"}, "/nonexistent", rel);
    EXPECT_EQ(r.exitCode, 0) << rel << r.out;
    EXPECT_TRUE(Exists("tools/rec.log")) << rel << r.out;
    fs::remove(root_ + "/" + rel + "/QX.CFG");
  }
}

// What the driver hands on: the directory the unpacker runs in and its
// command tail (a fake of the kind that takes password and file
// specifications).
TEST_F(QxRuns, TargetSpecsPasswordAndSwitchesReachTheUnpacker) {
  Tool("pkunzip", "printf '%s|%s\\n' \"$PWD\" \"$DOSTAIL\" > \"${0%/*}/last.log\"\nexit 0\n");
  Write("bin/QX.CFG", "ZIPU1=D:\\TOOLS\\PKUNZIP.EXE\r\n");
  struct Case {
    std::vector<std::string> args;
    const char* archive;  // host name below work/
    const char* runsIn;   // host directory below the root
    std::vector<std::string> contains, lacks;
    bool deleted;
  } cases[] = {
      {{"A.ZIP", "*.TXT", "*.DOC"}, "a.zip", "work", {" *.TXT *.DOC"}, {"*.*"}, false},
      {{"A.ZIP", "/R", "*.TXT"}, "a.zip", "work", {"-o -d  A.ZIP *.*"}, {"TXT"}, false},
      {{"A.ZIP", "D:\\OUT"}, "a.zip", "work", {" D:\\OUT"}, {"*.*"}, false},
      {{"A.ZIP", "D:\\OUT\\", "/R"}, "a.zip", "out", {" *.*"}, {"D:\\OUT"}, false},
      {{"A.ZIP", "*.TXT", "D:\\OUT\\"}, "a.zip", "out", {" *.TXT"}, {"D:\\OUT", "*.*"}, false},
      {{"A.ZIP", "/GSecRet", "/R"}, "a.zip", "work", {"-o -d -sSecRet A.ZIP *.*"}, {"SECRET"}, false},
      {{"a.zip", "/r", "/gSecRet"}, "a.zip", "work", {"-sSecRet A.ZIP"}, {}, false},
      {{"A.ZIP", "/GPass/Dword"}, "a.zip", "work", {"-sPass/Dword A.ZIP"}, {}, true},
      {{"A.ZIP", "/V", "/P"}, "a.zip", "work", {"-v -d  A.ZIP"}, {"-p"}, false},
      {{"A.ZIP", "/P", "/T"}, "a.zip", "work", {"-p -d  A.ZIP"}, {"-t"}, false},
      {{"A.ZIP", "/A"}, "a.zip", "work/a", {"\\WORK\\A.ZIP *.*"}, {}, false},
      {{"ARC", "D:\\OUT\\", "/A"}, "arc", "out/arc", {"\\WORK\\ARC"}, {}, false},
      {{"A.ZIP", "/D"}, "a.zip", "work", {"A.ZIP *.*"}, {}, true},
  };
  for (const Case& c : cases) {
    const std::string what = c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "");
    Write(std::string("work/") + c.archive, std::string(kZipBytes, sizeof kZipBytes - 1));
    fs::remove(root_ + "/tools/last.log");
    const ProgramResult r = Qx(c.args);
    EXPECT_EQ(r.exitCode, 0) << what << r.out;
    const std::string log = Read("tools/last.log");
    const std::string tail = log.substr(log.find('|') + 1);
    EXPECT_EQ(log.substr(0, log.find('|')), root_ + "/" + c.runsIn) << what;
    for (const std::string& s : c.contains)
      EXPECT_NE(tail.find(s), std::string::npos) << what << ": " << s << " in " << tail;
    for (const std::string& s : c.lacks)
      EXPECT_EQ(tail.find(s), std::string::npos) << what << ": " << s << " in " << tail;
    EXPECT_EQ(Exists(std::string("work/") + c.archive), !c.deleted) << what;
    fs::remove(root_ + "/work/" + c.archive);
  }
}

// Mail mode: the second parameter is an unpack directory only when /M is
// the last parameter, there are three or more, and it holds a "\" or has
// ":" second. The fake unpacker writes one file where it runs.
TEST_F(QxRuns, MailModeExplicitDirectoryRule) {
  Tool("unzip",
       "echo \"$PWD\" > unpacked.txt\necho b > b.txt\necho c > c.txt\n/bin/mkdir sub\necho d > sub/d.txt\nexit 0\n");
  struct Case {
    std::vector<std::string> args;
    const char* landsIn;  // host directory that holds unpacked.txt at the end
  } cases[] = {
      {{"D:\\IN", "D:\\OUT", "/M"}, "out"},
      {{"d:\\in\\", "d:\\out\\", "/m"}, "out"},
      {{"D:\\IN", "D:\\OUT", "/M", "/Q"}, "in"},
      {{"D:\\IN", "OUT", "/M"}, "in"},
      {{"D:\\IN", "/M"}, "in"},
      {{"D:\\IN", "/M", "D:\\OUT"}, "in"},
  };
  for (const Case& c : cases) {
    const std::string what = c.args[1] + " " + c.args.back();
    Write("in/x.mo0", std::string(kZipBytes, sizeof kZipBytes - 1));
    const ProgramResult r = Qx(c.args, root_ + "/tools");
    EXPECT_EQ(r.exitCode, 0) << what << r.out;
    for (const char* file : {"/unpacked.txt", "/b.txt", "/c.txt"})
      EXPECT_TRUE(Exists(std::string(c.landsIn) + file)) << what << file;
    // Only files go back from the temporary directory; it goes with the rest.
    EXPECT_EQ(Exists(std::string(c.landsIn) + "/sub/d.txt"), std::string(c.landsIn) == "out") << what;
    const std::string other = std::string(c.landsIn) == "out" ? "in" : "out";
    EXPECT_FALSE(Exists(other + "/unpacked.txt")) << what;
    EXPECT_FALSE(Exists("in/x.mo0")) << what;  // deleted after success
    EXPECT_FALSE(Exists("in/mtmp$$$")) << what;
    EXPECT_FALSE(Exists("out/mtmp$$$")) << what;
    std::error_code ec;
    fs::remove_all(root_ + "/out", ec);
    for (const char* file : {"unpacked.txt", "b.txt", "c.txt", "d.txt"}) fs::remove(root_ + "/in/" + file, ec);
  }
}

// A mail archive whose unpacker fails: its code is QX's, the archive goes
// into BADARC.$QX of the inbound directory, and the loop goes on.
TEST_F(QxRuns, MailModeFailureMovesTheArchiveAside) {
  Tool("unzip", "case \"$DOSTAIL\" in *X.MO1*) exit 3;; esac\necho ok > ok.txt\nexit 0\n");
  Write("in/x.mo1", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("in/x.tu2", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"D:\\IN", "/M"}, root_ + "/tools");
  EXPECT_EQ(r.exitCode, 3) << r.out;
  EXPECT_NE(r.out.find("Moving archive X.MO1 to directory D:\\IN\\BADARC.$QX"), std::string::npos) << r.out;
  EXPECT_TRUE(Exists("in/badarc.$qx/x.mo1"));
  EXPECT_FALSE(Exists("in/x.mo1"));
  EXPECT_FALSE(Exists("in/x.tu2"));
  EXPECT_FALSE(Exists("in/mtmp$$$"));
}

// QX run from the interpreter shares its current directory: whichever way
// QX ends (scan, failing unpacker, nothing found, directory not made, /I,
// mail mode), the caller is back where it started.
TEST_F(QxRuns, StartDirectoryIsBackAfterEveryWayOut) {
  Tool("unzip", "case \"$DOSTAIL\" in *BAD*) exit 5;; esac\nexit 0\n");
  Write("bin/scanvir.bat", "@ECHO SCANNED %1\r\n");
  Write("work/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("work/bad.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("in/x.mo0", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("blocked/x.we1", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("blocked/mtmp$$$", "a file in the way");
  const std::vector<std::string> runs = {"A.ZIP D:\\OUT\\ /S", "BAD.ZIP D:\\OUT2\\",  "NONE.ZIP D:\\OUT3\\",
                                         "D:\\BLOCKED /M",     "A.ZIP D:\\OUT4\\ /I", "D:\\IN /M",
                                         "A.ZIP D:\\OUT5\\ /A"};
  std::string batch = "@ECHO OFF\r\nD:\r\nCD \\WORK\r\n";
  std::string expected;
  for (const std::string& run : runs) {
    batch += "D:\\BIN\\QX " + run + " >NUL\r\nCD\r\n";
    expected += "D:\\WORK\r\n";
  }
  Write("t.bat", batch);
  const ProgramResult r = RunProgram(root_ + "/bin/dosshell", {"/C", "D:\\T.BAT"},
                                     {{"DOSDRIVES", "D=" + root_}, {"PATH", root_ + "/tools"}}, root_);
  EXPECT_EQ(r.out, expected);
  EXPECT_TRUE(fs::is_directory(root_ + "/out5/a"));
}

}  // namespace
