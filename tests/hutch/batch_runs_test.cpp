// A second, independent look at Hutch: whole runs under the command
// interpreter in a temporary tree, reading back the variables the batch file
// sees, the directory it is left in, and what is left on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_tree.h"

namespace fs = std::filesystem;

namespace {

class HutchStaging : public TempTreeTest {
 protected:
  void SetUp() override {
    MakeTree("qh", {"bin", "d/src/arc", "d/work"}, {{HUTCH_PATH, "bin/hutch"}, {SHELL_PATH, "bin/dosshell"}});
  }

  // Runs the batch lines (joined with CR LF) under the interpreter.
  ProgramResult Batch(const std::vector<std::string>& lines, const std::string& envSize = "/E:2048") {
    std::string text = "@ECHO OFF\r\nD:\r\nCD \\SRC\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    std::ofstream(root_ + "/d/t.bat", std::ios::binary) << text;
    // Only these variables, so that the size of the interpreter's environment is known.
    return RunProgram(root_ + "/bin/dosshell", {envSize, "/C D:\\T.BAT"},
                      {{"DOSDRIVES", "D=" + root_ + "/d"}, {"PATH", root_ + "/bin:/usr/bin:/bin"}}, root_ + "/d/src",
                      true);
  }
  bool Exists(const std::string& rel) { return fs::exists(root_ + "/d/" + rel); }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.out.find(text) != std::string::npos; }
};

const char kShow[] = "ECHO H=%HUTCH%;A=%ADIR%;N=%ANAME%;E=%AEXT%;";
const char kLevel[] = "IF ERRORLEVEL 1 ECHO LEVEL1\r\nIF ERRORLEVEL 2 ECHO LEVEL2\r\nIF ERRORLEVEL 3 ECHO LEVEL3";

// The variables of a prepare run, for several archive names.
TEST_F(HutchStaging, PrepareSetsTheVariablesFromANAME) {
  struct Case {
    std::string setAname;  // the SET line before the run
    std::string shown;     // the N= and E= part afterwards
  } cases[] = {
      {"SET ANAME=ARC\\TEST.ZIP", "N=D:\\SRC\\ARC\\TEST;E=.ZIP;"},
      {"SET ANAME=d:\\arc\\pack.lzh", "N=D:\\ARC\\PACK;E=.LZH;"},
      {"SET ANAME=..\\X.TAR.GZ", "N=D:\\X.TAR;E=.GZ;"},
      // Without an extension a previous AEXT goes away.
      {"SET ANAME=ARC\\PLAIN", "N=D:\\SRC\\ARC\\PLAIN;E=;"},
      // Without ANAME: the current directory.
      {"SET ANAME=", "N=D:\\SRC;E=;"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Batch({"SET AEXT=.OLD", c.setAname, "HUTCH D:\\WORK", kLevel, kShow, "CD"});
    EXPECT_TRUE(Has(r, "H=D:\\WORK\\TOVEX$$$.$$$;A=D:\\SRC;" + c.shown)) << c.setAname << "\n" << r.out;
    EXPECT_TRUE(Has(r, "D:\\WORK\\TOVEX$$$.$$$\r\n")) << c.setAname << "\n" << r.out;  // left inside
    EXPECT_FALSE(Has(r, "LEVEL1")) << c.setAname;
    EXPECT_TRUE(fs::is_directory(root_ + "/d/work/tovex$$$.$$$")) << c.setAname;
    fs::remove_all(root_ + "/d/work/tovex$$$.$$$");
  }
}

// Names that fill their variables: the staging directory of a base that
// makes it exactly 67 characters is created and entered; an archive in a
// deep directory keeps its whole path without extension.
TEST_F(HutchStaging, LongNamesAreKeptWhole) {
  const std::string base = "D:\\BBBBBBB1\\BBBBBBB2\\BBBBBBB3\\BBBBBBB4\\BBBBBBB5\\BBBBBB";
  const std::string temp = base + "\\TOVEX$$$.$$$";
  ASSERT_EQ(temp.size(), 67u);
  const std::string deep = "D:\\SRC\\AAAAAAA1\\AAAAAAA2\\AAAAAAA3\\AAAAAAA4\\AAAAAAA5\\AAAAAAA6";
  ASSERT_EQ(deep.size(), 60u);
  fs::create_directories(root_ + "/d/src/aaaaaaa1/aaaaaaa2/aaaaaaa3/aaaaaaa4/aaaaaaa5/aaaaaaa6");
  const ProgramResult r = Batch({"SET ANAME=" + deep + "\\ARCHIVE1.ZIP", "HUTCH " + base, kLevel, kShow, "CD"});
  EXPECT_TRUE(Has(r, "H=" + temp + ";A=D:\\SRC;N=" + deep + "\\ARCHIVE1;E=.ZIP;")) << r.out;
  EXPECT_TRUE(Has(r, temp + "\r\n")) << r.out;
  EXPECT_FALSE(Has(r, "LEVEL1")) << r.out;
  EXPECT_TRUE(fs::is_directory(root_ + "/d/bbbbbbb1/bbbbbbb2/bbbbbbb3/bbbbbbb4/bbbbbbb5/bbbbbb/tovex$$$.$$$"));
}

// Values that do not fit DOS's 67 and 79 characters are refused before
// anything changes (cut, ADIR would return the batch file elsewhere and
// ANAME name another file): started in a directory longer than 67, or with
// an archive whose directory is longer than 67 or whose name is longer
// than 79.
TEST_F(HutchStaging, PathsLongerThanDosAllowsAreRefused) {
  const std::string deep = "D:\\SRC\\AAAAAAA1\\AAAAAAA2\\AAAAAAA3\\AAAAAAA4\\AAAAAAA5\\AAAAAAA6";  // 60
  fs::create_directories(root_ + "/d/src/aaaaaaa1/aaaaaaa2/aaaaaaa3/aaaaaaa4/aaaaaaa5/aaaaaaa6/eeeeeeee/f");
  struct Case {
    std::vector<std::string> before;
  } cases[] = {
      {{"CD " + deep + "\\EEEEEEEE\\F", "SET ANAME=D:\\SRC\\X.ZIP"}},  // 71
      {{"SET ANAME=" + deep + "\\EEEEEEEE\\X.ZIP"}},                   // directory of 69
      {{"SET ANAME=" + deep + "\\ABCDEF\\LONGNAME.ZIP"}},              // 67 + 13
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.before;
    for (const char* l : {"HUTCH D:\\WORK", kLevel, kShow}) lines.push_back(l);
    const ProgramResult r = Batch(lines);
    EXPECT_TRUE(Has(r, "\r\nError: Cannot create directory D:\\WORK\\TOVEX$$$.$$$ !\r\n")) << c.before[0] << r.out;
    EXPECT_TRUE(Has(r, "LEVEL1")) << c.before[0] << r.out;
    EXPECT_FALSE(Has(r, "LEVEL2")) << c.before[0] << r.out;
    EXPECT_TRUE(Has(r, "H=;A=;")) << c.before[0] << r.out;
    EXPECT_FALSE(Exists("work/tovex$$$.$$$")) << c.before[0];
  }
}

// The second parameter decides: /D or -D in any case erases (a third
// parameter, and only exactly three, also removes the base); anything else
// only sets the variables, and ADIR stays as the prepare run left it.
TEST_F(HutchStaging, SecondParameterModes) {
  struct Case {
    const char* second;
    bool erases, baseGone;
  } cases[] = {{"/D", true, false},     {"/d", true, false},  {"-d", true, false}, {"-D X", true, true},
               {"/D X Y", true, false}, {"/X", false, false}, {"D", false, false}, {"/DX", false, false}};
  for (const Case& c : cases) {
    fs::create_directories(root_ + "/d/work/keep/arc");
    // An existing staging directory with contents is used as it is.
    fs::create_directories(root_ + "/d/work/tovex$$$.$$$/sub");
    std::ofstream(root_ + "/d/work/tovex$$$.$$$/sub/x.txt") << "x";
    const ProgramResult r =
        Batch({"SET ANAME=ARC\\TEST.ZIP", "HUTCH D:\\WORK", "ECHO STAGED > FILE.TXT", "CD \\WORK\\KEEP",
               "SET ANAME=ARC\\OTHER.ARJ", std::string("HUTCH D:\\WORK ") + c.second, kLevel, kShow, "CD"});
    const std::string what = c.second;
    EXPECT_FALSE(Has(r, "LEVEL1")) << what << r.out;
    // The variables are set in every mode; ADIR is the caller of the first run.
    EXPECT_TRUE(Has(r, "H=D:\\WORK\\TOVEX$$$.$$$;A=D:\\SRC;N=D:\\WORK\\KEEP\\ARC\\OTHER;E=.ARJ;")) << what << r.out;
    EXPECT_EQ(Has(r, "\r\nErasing temporary directory D:\\WORK\\TOVEX$$$.$$$.\r\n\r\n"), c.erases) << what << r.out;
    EXPECT_EQ(Exists("work/tovex$$$.$$$"), !c.erases) << what;
    EXPECT_EQ(Exists("work"), !c.baseGone) << what;
    // Back in ADIR after erasing; otherwise where the batch file was.
    EXPECT_TRUE(Has(r, c.erases ? "D:\\SRC\r\n" : "D:\\WORK\\KEEP\r\n")) << what << r.out;
    std::error_code ec;
    fs::remove_all(root_ + "/d/work", ec);
  }
}

// A second prepare run replaces the values; each variable is there once;
// a variable whose name only begins with ADIR is left alone.
TEST_F(HutchStaging, RepeatedRunsReplaceTheirVariables) {
  const ProgramResult r = Batch({"SET ADIRX=KEEP", "SET ANAME=A.ZIP", "HUTCH D:\\WORK", "CD \\SRC\\ARC",
                                 "SET ANAME=B.ARJ", "HUTCH D:\\WORK", "SET"});
  auto count = [&](const std::string& s) {
    int n = 0;
    for (std::size_t p = r.out.find(s); p != std::string::npos; p = r.out.find(s, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\r\nHUTCH="), 1) << r.out;
  EXPECT_EQ(count("\r\nADIR="), 1) << r.out;
  EXPECT_EQ(count("\r\nANAME="), 1) << r.out;
  EXPECT_EQ(count("\r\nAEXT="), 1) << r.out;
  EXPECT_TRUE(Has(r, "\r\nADIR=D:\\SRC\\ARC\r\n")) << r.out;
  EXPECT_TRUE(Has(r, "\r\nANAME=D:\\SRC\\ARC\\B\r\n")) << r.out;
  EXPECT_TRUE(Has(r, "\r\nAEXT=.ARJ\r\n")) << r.out;
  EXPECT_TRUE(Has(r, "\r\nADIRX=KEEP\r\n")) << r.out;
}

// The room at its edge: with the archive D:\SRC\ARC\TEST.ZIP started in
// D:\SRC, the four entries take 6 + 20 + 15 + 4 bytes of values and 26 of
// names, "=" and zeros, less the 19 that ANAME's old entry gives back. One
// byte less and Hutch fails with 2, changing nothing. The padding is
// measured against the interpreter's own variables.
TEST_F(HutchStaging, EnvironmentRoomAtItsEdge) {
  const ProgramResult listing = Batch({"SET"}, "/E:512");
  int used = 0;
  for (std::size_t p = 0, e; (e = listing.out.find("\r\n", p)) != std::string::npos; p = e + 2)
    used += static_cast<int>(e - p) + 1;
  ASSERT_GT(used, 0);
  used += static_cast<int>(std::string("ANAME=ARC\\TEST.ZIP").size()) + 1 +
          static_cast<int>(std::string("PAD=").size()) + 1;
  const int padForExactlyEnough = 512 - 1 - used - (45 + 26 - 19);
  ASSERT_GT(padForExactlyEnough, 0);
  for (int extra : {0, 1}) {
    const ProgramResult r =
        Batch({"SET ANAME=ARC\\TEST.ZIP", "SET PAD=" + std::string(padForExactlyEnough + extra, 'P'), "HUTCH D:\\WORK",
               kLevel, kShow},
              "/E:512");
    EXPECT_EQ(Has(r, "LEVEL2"), extra == 1) << extra << r.out;
    EXPECT_EQ(Has(r, "H=D:\\WORK\\TOVEX$$$.$$$;A=D:\\SRC;N=D:\\SRC\\ARC\\TEST;E=.ZIP;"), extra == 0) << extra << r.out;
    EXPECT_EQ(Exists("work/tovex$$$.$$$"), extra == 0) << extra;
    std::error_code ec;
    fs::remove_all(root_ + "/d/work/tovex$$$.$$$", ec);
  }
}

// Failures: not enough room (nothing changed, nothing made) and a staging
// directory that cannot be made (variables set, back in the caller's
// directory).
TEST_F(HutchStaging, FailureTable) {
  ProgramResult r = Batch(
      {"SET PAD=" + std::string(80, 'P'), "SET ANAME=ARC\\TEST.ZIP", "HUTCH D:\\WORK", kLevel, kShow, "CD"}, "/E:256");
  EXPECT_TRUE(Has(r,
                  "\r\nError: Not enough environment space.\r\n"
                  "Please increase it in CONFIG.SYS with SHELL=... /E:n (see DOS manual).\r\n\r\n"))
      << r.out;
  EXPECT_TRUE(Has(r, "LEVEL2")) << r.out;
  EXPECT_FALSE(Has(r, "LEVEL3")) << r.out;
  EXPECT_TRUE(Has(r, "H=;A=;N=ARC\\TEST.ZIP;E=;")) << r.out;
  EXPECT_TRUE(Has(r, "D:\\SRC\r\n")) << r.out;
  EXPECT_FALSE(Exists("work/tovex$$$.$$$"));

  std::ofstream(root_ + "/d/blocker", std::ios::binary) << "x";
  r = Batch({"SET ANAME=ARC\\TEST.ZIP", "HUTCH D:\\BLOCKER\\SUB", kLevel, kShow, "CD"});
  EXPECT_TRUE(Has(r, "\r\nError: Cannot create directory D:\\BLOCKER\\SUB\\TOVEX$$$.$$$ !\r\n\r\n")) << r.out;
  EXPECT_TRUE(Has(r, "LEVEL1")) << r.out;
  EXPECT_FALSE(Has(r, "LEVEL2")) << r.out;
  EXPECT_TRUE(Has(r, "H=D:\\BLOCKER\\SUB\\TOVEX$$$.$$$;A=D:\\SRC;N=D:\\SRC\\ARC\\TEST;E=.ZIP;")) << r.out;
  EXPECT_TRUE(Has(r, "D:\\SRC\r\n")) << r.out;

  // Without a parameter: the notice only, exit code 0.
  r = Batch({"SET ANAME=X.ZIP", "HUTCH", kLevel, kShow});
  EXPECT_TRUE(Has(r, "\r\nHutch is only called internally by TOVEX.BAT.\r\n\r\n")) << r.out;
  EXPECT_FALSE(Has(r, "LEVEL1")) << r.out;
  EXPECT_TRUE(Has(r, "H=;A=;N=X.ZIP;E=;")) << r.out;
}

// Whenever the first call fits, the /D call at the same size fits too and
// leaves no staging tree: for every padding of the environment and every
// size from the smallest that takes the first call to 64 bytes above it.
TEST_F(HutchStaging, RemovalFitsWheneverPreparingDid) {
  int from = 128;  // a longer padding never needs a smaller block
  for (int pad = 0; pad <= 32; ++pad) {
    const std::vector<std::string> lines = {"SET PAD=" + std::string(pad, 'P'),
                                            "HUTCH D:\\WORK",
                                            "IF ERRORLEVEL 1 GOTO END",
                                            "ECHO FIRST=%HUTCH%",
                                            "HUTCH D:\\WORK /D",
                                            "IF ERRORLEVEL 1 ECHO DFAILED",
                                            ":END"};
    int smallest = 0;
    for (int size = from; size <= 1024 && !smallest; size += 16)
      if (Has(Batch(lines, "/E:" + std::to_string(size)), "FIRST=D:\\WORK\\TOVEX$$$.$$$")) smallest = size;
    ASSERT_NE(smallest, 0) << pad;
    from = smallest;
    for (int size = smallest; size <= smallest + 64; size += 16) {
      const ProgramResult r = Batch(lines, "/E:" + std::to_string(size));
      EXPECT_TRUE(Has(r, "FIRST=D:\\WORK\\TOVEX$$$.$$$")) << pad << " " << size << r.out;
      EXPECT_FALSE(Has(r, "DFAILED")) << pad << " " << size << r.out;
      EXPECT_FALSE(Exists("work/tovex$$$.$$$")) << pad << " " << size;
      std::error_code ec;
      fs::remove_all(root_ + "/d/work/tovex$$$.$$$", ec);
    }
  }
}

}  // namespace
