// The interpreter's file commands end to end: DIR, TYPE, COPY, DEL, REN,
// MD, RD, MOVE and VER on DOS names, with their messages and questions,
// and never a host program of the same name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/shell/shell_run.h"
#include "tests/support/test_tree.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testtree::Init();
    testtree::MakeDir("BIN");
    testtree::MakeDir("w");
    testtree::MakeDir("w/sub");
    testtree::WriteFile("w/a.txt", "alpha");
    testtree::WriteFile("w/b.txt", "beta");
    testtree::WriteFile("w/Long Name.txt", "long");
  }
  void TearDown() override { testtree::RemoveAll(); }

  // Runs a /C line in the tree's W directory; keys: the scripted answers.
  static ShellRun C(const std::string& line, const std::string& keys = "", const std::vector<std::string>& env = {}) {
    return RunShell({"/C", line}, keys, env, "w");
  }
};

TEST_F(FileCommandsTest, InternalNamesNeverRunHostPrograms) {
  for (const char* name : {"dir", "type", "copy", "del", "ren", "md", "rd", "move", "ver"})
    testtree::CopyProgram(ECHOARGS_PATH, std::string("BIN/") + name);
  for (const char* line : {"DIR", "TYPE A.TXT", "COPY A.TXT C.TXT", "DEL C.TXT", "REN B.TXT B.OLD", "MD X", "RD X",
                           "MOVE B.OLD SUB", "VER"}) {
    C(line);
  }
  EXPECT_FALSE(testtree::Exists("run.log"));
}

TEST_F(FileCommandsTest, DirShowsEntriesWideAndBare) {
  ShellRun r = RunShell({"/C", "DIR D:\\W"});
  EXPECT_TRUE(Has(r.out, "\r\n Volume in drive D has no label\r\n Directory of D:\\W\r\n\r\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "\r\nA        TXT             5 ")) << r.out;
  EXPECT_TRUE(Has(r.out, "\r\nSUB          <DIR>         ")) << r.out;
  EXPECT_TRUE(Has(r.out, " Long Name.txt\r\n")) << r.out;  // the long name beside its alias
  EXPECT_TRUE(Has(r.out, "        6 file(s)             13 bytes\r\n")) << r.out;
  EXPECT_TRUE(Has(r.out, " bytes free\r\n")) << r.out;

  r = RunShell({"/C", "DIR D:\\W\\*.TXT /B"});
  std::string bare = r.out;
  EXPECT_TRUE(Has(bare, "a.txt\r\n") && Has(bare, "b.txt\r\n") && Has(bare, "Long Name.txt\r\n")) << bare;
  EXPECT_FALSE(Has(bare, "sub") || Has(bare, "Volume")) << bare;

  r = RunShell({"/C", "DIR/W D:\\W"});
  EXPECT_TRUE(Has(r.out, "[SUB]")) << r.out;
  EXPECT_TRUE(Has(r.out, "A.TXT           B.TXT")) << r.out;

  r = RunShell({"/C", "DIR D:\\W\\NONE.*"});
  EXPECT_TRUE(Has(r.out, "File not found")) << r.out;
  r = RunShell({"/C", "DIR /Q"});
  EXPECT_EQ(r.err, "Invalid switch - /Q\r\n");
}

TEST_F(FileCommandsTest, TypeStopsAtCtrlZ) {
  testtree::WriteFile("w/t.txt", "line one\r\nline two\r\n\x1Ahidden");
  EXPECT_EQ(C("TYPE T.TXT").out, "line one\r\nline two\r\n");
  EXPECT_EQ(C("TYPE NONE.TXT").err, "File not found - NONE.TXT\r\n");
  EXPECT_EQ(C("TYPE *.TXT").err, "Invalid filename or file not found\r\n");
}

TEST_F(FileCommandsTest, CopyCases) {
  struct Case {
    std::string line, keys;
    std::string shown;                                       // in standard output or error
    std::vector<std::pair<std::string, std::string>> files;  // afterwards, "" = absent
  } cases[] = {
      {"COPY A.TXT C.TXT", "", "        1 file(s) copied\r\n", {{"w/c.txt", "alpha"}}},
      {"COPY *.TXT SUB",
       "",
       "        3 file(s) copied\r\n",
       {{"w/sub/a.txt", "alpha"}, {"w/sub/Long Name.txt", "long"}}},
      {"COPY A.TXT + B.TXT J.TXT", "", "B.TXT\r\n        1 file(s) copied\r\n", {{"w/j.txt", "alphabeta"}}},
      {"COPY A.TXT+B.TXT", "", "        1 file(s) copied\r\n", {{"w/a.txt", "alphabeta"}}},
      {"COPY *.TXT *.BAK", "", "        3 file(s) copied\r\n", {{"w/b.bak", "beta"}}},
      {"COPY A.TXT B.TXT", "n", "Overwrite B.TXT (Yes/No/All)?N\r\n        0 file(s) copied", {{"w/b.txt", "beta"}}},
      {"COPY A.TXT B.TXT", "y", "Overwrite B.TXT (Yes/No/All)?Y\r\n        1 file(s) copied", {{"w/b.txt", "alpha"}}},
      {"COPY A.TXT B.TXT /Y", "", "        1 file(s) copied\r\n", {{"w/b.txt", "alpha"}}},
      {"COPY A.TXT A.TXT", "", "File cannot be copied onto itself\r\n", {{"w/a.txt", "alpha"}}},
      {"COPY NONE.TXT X.TXT", "", "File not found - NONE.TXT\r\n", {{"w/x.txt", ""}}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const ShellRun r = C(c.line, c.keys);
    EXPECT_TRUE(Has(r.out + r.err, c.shown)) << c.line << "\n" << r.out << r.err;
    for (const auto& [file, content] : c.files) {
      if (content.empty()) EXPECT_FALSE(testtree::Exists(file)) << c.line << " " << file;
      else EXPECT_EQ(testtree::ReadFile(file), content) << c.line << " " << file;
    }
  }
  // In a batch file COPY replaces without asking, as DOS does there.
  testtree::WriteFile("w/c.bat", "@COPY A.TXT B.TXT\r\n");
  const ShellRun r = C("C.BAT");
  EXPECT_FALSE(Has(r.out, "Overwrite")) << r.out;
  EXPECT_EQ(testtree::ReadFile("w/b.txt"), "alpha");
}

TEST_F(FileCommandsTest, DelAsksBeforeEverythingAndKeepsReadOnlyFiles) {
  ShellRun r = C("DEL *.*", "n");
  EXPECT_TRUE(Has(r.out, "All files in directory will be deleted!\r\nAre you sure (Y/N)?N\r\n")) << r.out;
  EXPECT_TRUE(testtree::Exists("w/a.txt"));
  chmod(testtree::Host("w/b.txt").c_str(), 0444);
  r = C("DEL *.TXT");
  EXPECT_EQ(r.err, "Access denied\r\n");
  EXPECT_FALSE(testtree::Exists("w/a.txt"));
  EXPECT_FALSE(testtree::Exists("w/Long Name.txt"));
  EXPECT_TRUE(testtree::Exists("w/b.txt"));
  EXPECT_EQ(C("DEL NONE.TXT").err, "File not found\r\n");
  testtree::WriteFile("w/sub/s.txt", "s");
  C("DEL SUB", "y");
  EXPECT_FALSE(testtree::Exists("w/sub/s.txt"));
  EXPECT_TRUE(testtree::Exists("w/sub"));
}

TEST_F(FileCommandsTest, RenMdRdMoveVer) {
  C("REN *.TXT *.OLD");
  EXPECT_EQ(testtree::ReadFile("w/a.old"), "alpha");
  EXPECT_EQ(C("REN NONE.TXT X.TXT").err, "Duplicate file name or file not found\r\n");
  EXPECT_EQ(C("REN A.OLD B.OLD").err, "Duplicate file name or file not found\r\n");

  C("MD \"New Folder\"");
  EXPECT_TRUE(testtree::Exists("w/New Folder"));
  EXPECT_EQ(C("MD SUB").err, "Unable to create directory\r\n");
  testtree::WriteFile("w/sub/s.txt", "s");
  EXPECT_EQ(C("RD SUB").err, "Invalid path, not directory,\r\nor directory not empty\r\n");
  C("RD \"New Folder\"");
  EXPECT_FALSE(testtree::Exists("w/New Folder"));

  ShellRun r = C("MOVE A.OLD SUB");
  EXPECT_TRUE(Has(r.out, "\\W\\A.OLD => ") && Has(r.out, "\\W\\SUB\\A.OLD [ok]\r\n")) << r.out;
  EXPECT_EQ(testtree::ReadFile("w/sub/a.old"), "alpha");
  EXPECT_FALSE(testtree::Exists("w/a.old"));
  // Across drives: copied, and the source removed once the copy is whole.
  testtree::MakeDir("other");
  r = C("MOVE B.OLD E:\\", "", {"DOSDRIVES=D=" + testtree::Root() + ";E=" + testtree::Host("other")});
  EXPECT_EQ(testtree::ReadFile("other/b.old"), "beta") << r.out << r.err;
  EXPECT_FALSE(testtree::Exists("w/b.old"));
  // A directory is renamed.
  C("MOVE SUB MOVED");
  EXPECT_TRUE(testtree::Exists("w/moved/s.txt"));

  EXPECT_EQ(C("VER").out, "\r\nMS-DOS Version 6.22\r\n\r\n");
}

}  // namespace
