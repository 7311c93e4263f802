// The command interpreter end to end: /C lines, redirection, pipes, the
// program search, batch files and exit codes.
#include <gtest/gtest.h>

#include <dirent.h>

#include <csignal>

#include <string>
#include <vector>

#include "tests/shell/shell_run.h"
#include "tests/support/test_tree.h"

namespace {

using testtree::LogLines;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testtree::Init();
    testtree::MakeDir("BIN");
    testtree::CopyProgram(ECHOARGS_PATH, "BIN/echoargs");
  }
  void TearDown() override { testtree::RemoveAll(); }

  static ShellRun C(const std::string& line, const std::vector<std::string>& env = {}) {
    return RunShell({"/C", line}, "", env);
  }
};

TEST_F(ShellTest, OutputRedirection) {
  ShellRun r = C("ECHO hello>OUT.TXT");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(testtree::ReadFile("out.txt"), "hello\r\n");

  r = C("ECHO more>>OUT.TXT");
  EXPECT_EQ(testtree::ReadFile("out.txt"), "hello\r\nmore\r\n");
  r = C("ECHO new>> NEW.TXT");  // ">>" creates a missing file
  EXPECT_EQ(testtree::ReadFile("new.txt"), "new\r\n");
  r = C("ECHO again>OUT.TXT");  // ">" replaces
  EXPECT_EQ(testtree::ReadFile("out.txt"), "again\r\n");

  r = C("ECHO gone >NUL");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.exitCode, 0);

  r = C("ECHO printed>PRN", {"DOSPRN=" + testtree::Host("printer.txt")});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(testtree::ReadFile("printer.txt"), "printed\r\n");
}

TEST_F(ShellTest, ProgramOutputAndInputRedirection) {
  testtree::WriteFile("in.txt", "from file");
  ShellRun r = C("ECHOARGS a <IN.TXT >OUT.TXT", {"ECHOARGS_READ=1", "ECHOARGS_PRINT=shown"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(testtree::ReadFile("out.txt"), "shown\r\n");
  EXPECT_EQ(LogLines("run.log", "STDIN "), std::vector<std::string>{"from file"});
  EXPECT_EQ(LogLines("run.log", "TAIL "), std::vector<std::string>{" a  "});  // redirections taken out

  r = C("ECHOARGS <MISSING.TXT");
  EXPECT_EQ(r.err, "File not found\r\n");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_FALSE(testtree::Exists("missing.txt"));
}

TEST_F(ShellTest, PipeFeedsTheNextCommand) {
  testtree::MakeDir("tmp");
  ShellRun r = C("ECHO abc | ECHOARGS", {"ECHOARGS_READ=1", "TEMP=D:\\TMP"});
  EXPECT_EQ(LogLines("run.log", "STDIN "), std::vector<std::string>{"abc \r"});
  EXPECT_EQ(r.exitCode, 0);
  // The pipe's temporary file is gone.
  DIR* d = opendir(testtree::Host("tmp").c_str());
  int entries = 0;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') ++entries;
  closedir(d);
  EXPECT_EQ(entries, 0);

  unlink(testtree::Host("run.log").c_str());
  r = C("ECHO x | ECHOARGS | ECHOARGS", {"ECHOARGS_READ=1", "ECHOARGS_PRINT=mid"});
  EXPECT_EQ(LogLines("run.log", "STDIN "), (std::vector<std::string>{"x \r", "mid\r"}));
  EXPECT_EQ(r.out, "mid\r\n");
}

TEST_F(ShellTest, ProgramSearchOrder) {
  testtree::CopyProgram(ECHOARGS_PATH, "t.com");
  testtree::CopyProgram(ECHOARGS_PATH, "t.exe");
  testtree::CopyProgram(ECHOARGS_PATH, "BIN/t.exe");
  testtree::WriteFile("t.bat", "@ECHO batch\r\n");
  auto ranProgram = [] {
    std::vector<std::string> self = LogLines("run.log", "SELF ");
    unlink(testtree::Host("run.log").c_str());
    return self.empty() ? std::string() : self.back().substr(testtree::Root().size());
  };
  C("T");
  EXPECT_EQ(ranProgram(), "/t.com");
  unlink(testtree::Host("t.com").c_str());
  C("T");
  EXPECT_EQ(ranProgram(), "/t.exe");  // the current directory before PATH
  unlink(testtree::Host("t.exe").c_str());
  ShellRun r = C("T");
  EXPECT_EQ(ranProgram(), "");  // T.BAT here before T.EXE along PATH
  EXPECT_EQ(r.out, "batch\r\n");
  unlink(testtree::Host("t.bat").c_str());
  C("T");
  EXPECT_EQ(ranProgram(), "/BIN/t.exe");
  C("D:\\BIN\\T.EXE");
  EXPECT_EQ(ranProgram(), "/BIN/t.exe");
  // A host program without an extension (U.EXE to DOS) gives way to a batch
  // file of its name beside it; alone, it runs.
  testtree::CopyProgram(ECHOARGS_PATH, "u");
  testtree::WriteFile("u.bat", "@ECHO batch u\r\n");
  r = C("U");
  EXPECT_EQ(ranProgram(), "");
  EXPECT_EQ(r.out, "batch u\r\n");
  C("U.EXE");
  EXPECT_EQ(ranProgram(), "/u");
  unlink(testtree::Host("u.bat").c_str());
  C("U");
  EXPECT_EQ(ranProgram(), "/u");
}

TEST_F(ShellTest, BadCommandAndExitCodes) {
  ShellRun r = C("NOSUCH arg");
  EXPECT_EQ(r.err, "Bad command or file name\r\n");
  EXPECT_EQ(r.exitCode, 1);
  r = C("NOSUCH.TXT");
  EXPECT_EQ(r.err, "Bad command or file name\r\n");

  r = C("ECHOARGS -o D:\\A.ZIP", {"ECHOARGS_EXIT=9"});
  EXPECT_EQ(r.exitCode, 9);
  EXPECT_EQ(LogLines("run.log", "TAIL "), std::vector<std::string>{" -o D:\\A.ZIP"});

  r = RunShell({}, "ECHO one\r\nECHOARGS\r\nREM last\n", {"ECHOARGS_EXIT=4"});
  EXPECT_EQ(r.out, "one\r\n");
  EXPECT_EQ(r.exitCode, 4);
}

TEST_F(ShellTest, BatchFileSubset) {
  testtree::WriteFile("test.bat",
                      "@ECHO OFF\r\n"
                      "REM comment\r\n"
                      "SET GREETING=hi\r\n"
                      "ECHO %GREETING% %1 %2 %0\r\n"
                      "SHIFT\r\n"
                      "ECHO after shift %1\r\n"
                      "IF \"%1\"==\"two\" ECHO equal\r\n"
                      "IF NOT \"%1\"==\"one\" ECHO notequal\r\n"
                      "IF %1==one ECHO wrong\r\n"
                      "IF EXIST TEST.BAT ECHO exists\r\n"
                      "IF NOT EXIST NOPE.TXT ECHO missing\r\n"
                      "ECHOARGS\r\n"
                      "IF ERRORLEVEL 3 ECHO level3\r\n"
                      "IF ERRORLEVEL 4 ECHO level4\r\n"
                      "IF NOT ERRORLEVEL 4 ECHO below4\r\n"
                      "CALL SUB.BAT x\r\n"
                      "ECHO back 100%% %GREETING%\r\n"
                      "GOTO End\r\n"
                      "ECHO skipped\r\n"
                      ":END\r\n"
                      "ECHO.\r\n"
                      "ECHO end\r\n");
  testtree::WriteFile("sub.bat", "@ECHO sub %1\r\n@SET GREETING=changed\r\n");
  ShellRun r = C("TEST one two", {"ECHOARGS_EXIT=3"});
  EXPECT_EQ(r.out,
            "hi one two TEST\r\nafter shift two\r\nequal\r\nnotequal\r\nexists\r\nmissing\r\n"
            "level3\r\nbelow4\r\nsub x\r\nback 100% changed\r\n\r\nend\r\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exitCode, 3);
}

TEST_F(ShellTest, BatchControlFlow) {
  // Without CALL the second batch file replaces the first.
  testtree::WriteFile("a.bat", "@ECHO in a\r\n@B\r\n@ECHO never\r\n");
  testtree::WriteFile("b.bat", "@ECHO in b\r\n");
  EXPECT_EQ(C("A").out, "in a\r\nin b\r\n");

  // EXIT ends every batch file and the interpreter, with its code.
  testtree::WriteFile("c.bat", "@CALL D.BAT\r\n@ECHO never\r\n");
  testtree::WriteFile("d.bat", "@ECHO in d\r\n@EXIT 4\r\n@ECHO never\r\n");
  ShellRun r = C("C");
  EXPECT_EQ(r.out, "in d\r\n");
  EXPECT_EQ(r.exitCode, 4);

  testtree::WriteFile("e.bat", "@GOTO nowhere\r\n@ECHO never\r\n");
  r = C("E");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Label not found\r\n");

  // A loop with SHIFT over every parameter; a last line without CR LF.
  testtree::WriteFile(
      "f.bat",
      "@ECHO OFF\r\n:loop\r\nIF \"%1\"==\"\" GOTO done\r\nECHO [%1]\r\nSHIFT\r\nGOTO loop\r\n:done\r\nECHO done");
  EXPECT_EQ(C("F a,b;c d").out, "[a]\r\n[b]\r\n[c]\r\n[d]\r\ndone\r\n");

  // Echo on shows each command after the prompt.
  testtree::WriteFile("g.bat", "ECHO shown\r\n");
  r = RunShell({"/C", "D:\\G"});
  EXPECT_EQ(r.out, "\r\nC:\\" + r.out.substr(5, r.out.find('>') - 5) + ">ECHO shown\r\nshown\r\n");
}

TEST_F(ShellTest, CtrlBreakInAChildEndsTheBatchAndTheInterpreter) {
  testtree::WriteFile("brk.bat", "@ECHOARGS\r\n@ECHO after\r\n");
  ShellRun r = C("BRK", {"ECHOARGS_SIGINT=1"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.exitCode, 1000 + SIGINT);  // ended by the signal itself

  // Typed lines go on after a break.
  r = RunShell({}, "ECHOARGS\nECHO next\n", {"ECHOARGS_SIGINT=1"});
  EXPECT_EQ(r.out, "next\r\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(ShellTest, IfExistNulTestsForADirectory) {
  testtree::MakeDir("sub");
  testtree::WriteFile("t.bat",
                      "@IF EXIST SUB\\NUL ECHO sub\r\n"
                      "@IF EXIST NOPE\\NUL ECHO nope\r\n"
                      "@IF EXIST D:\\NUL ECHO root\r\n"
                      "@IF EXIST Q:\\NUL ECHO q\r\n"
                      "@IF EXIST *.BAT ECHO wild\r\n");
  EXPECT_EQ(C("T").out, "sub\r\nroot\r\nwild\r\n");
}

TEST_F(ShellTest, DirectoriesAndDrives) {
  testtree::MakeDir("work/deep");
  ShellRun r = RunShell({}, "D:\nCD \\WORK\nCD\nCD DEEP\nECHOARGS\nCD ..\nCD\nCD \\NONE\nQ:\n");
  EXPECT_EQ(r.out, "D:\\WORK\r\nD:\\WORK\r\n");
  EXPECT_EQ(r.err, "Invalid directory\r\nInvalid drive specification\r\n");
  EXPECT_EQ(LogLines("run.log", "CWD "), std::vector<std::string>{testtree::Root() + "/work/deep"});
}

TEST_F(ShellTest, SetAndEnvironmentSize) {
  ShellRun r = RunShell({}, "SET ALPHA=one two\nECHOARGS\nSET ALPHA=\nECHOARGS\nSET\n", {"ECHOARGS_SHOW=ALPHA"});
  EXPECT_EQ(LogLines("run.log", "ENV "), (std::vector<std::string>{"ALPHA=one two", "ALPHA=(unset)"}));
  EXPECT_NE(r.out.find("PATH=D:\\BIN\r\n"), std::string::npos);

  r = C("SET NOEQUALS");
  EXPECT_EQ(r.err, "Syntax error\r\n");
  r = RunShell({"/E:160", "/C", "SET LONG=" + std::string(100, 'x')});
  EXPECT_EQ(r.err, "Out of environment space\r\n");
  r = RunShell({"/E:4096", "/C", "SET LONG=" + std::string(100, 'x')});
  EXPECT_EQ(r.err, "");
}

}  // namespace
