// DOS program execution on the host: argv, tail, environment, directory,
// handles, stuffed keys and the termination word.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "dos/exec/exec.h"
#include "dos/exec/startup.h"
#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/files/handles.h"
#include "dos/names/drives.h"
#include "dos/pc/keyboard.h"
#include "dos/session/process.h"
#include "tests/support/test_tree.h"

namespace {

using testtree::Host;
using testtree::LogLines;

const char* const kLog = "run.log";

class ExecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testtree::MakeDir("BIN");
    testtree::MakeDir("in/sub");
    testtree::MakeDir("out");
    testtree::WriteFile("in/a.zip", "PK");
    testtree::CopyProgram(ECHOARGS_PATH, "BIN/echoargs");
    unlink(Host(kLog).c_str());
    ASSERT_EQ(dos::SetCurrentDrive(3), dos::kOk);
    ASSERT_EQ(dos::ChangeDir("D:\\IN"), dos::kOk);
  }

  // Environment block for the recording program.
  std::vector<dos::u8> Env(std::vector<std::string> extra) {
    extra.push_back("ECHOARGS_LOG=" + Host(kLog));
    return dos::BlockFromEntries(extra);
  }
};

TEST_F(ExecTest, TailWordsBecomeHostArguments) {
  struct Case {
    const char* tail;
    std::vector<std::string> argv;
  };
  const std::string r = testtree::Root();
  const Case cases[] = {
      {" -o D:\\IN\\A.ZIP", {"-o", r + "/in/a.zip"}},
      {"x *.*", {"x", "*"}},         // a bare pattern may name archive members: kept
      {".\\*.*", {"a.zip", "sub"}},  // with a directory: what it matches, directories included
      {"D:\\IN\\*.*", {r + "/in/a.zip", r + "/in/sub"}},
      {"D:\\IN\\*.ZIP", {r + "/in/a.zip"}},
      {"D:\\IN\\*.ZZZ", {r + "/in/*.ZZZ"}},  // no match: the pattern as it is
      {"*.ZZZ", {"*.ZZZ"}},
      {"D:\\OUT\\*.*", {r + "/out/*"}},
      {"-d D:\\OUT\\", {"-d", r + "/out/"}},
      {"SUB\\NEW.TXT", {"sub/new.txt"}},  // relative stays relative; new names in lower case
      {"SUB\\", {"sub/"}},
      {"..\\OUT\\", {r + "/out/"}},
      {"/X  -y\tA.ZIP", {"/X", "-y", "a.zip"}},  // an existing name in its host spelling
      {"NONE.ZIP /A.ZIP", {"NONE.ZIP", "/A.ZIP"}},
      {"Q:\\NOWHERE\\A.ZIP", {"Q:\\NOWHERE\\A.ZIP"}},  // no drive covers it
      {"   ", {}},
      {"a\rb", {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::HostArgsFromTail(c.tail), c.argv) << c.tail;
}

// Aliases become the long host names, patterns expand in directory order
// and case-insensitively, and a word that is also a file name is that file.
TEST_F(ExecTest, AliasesAndPatternsBecomeHostNames) {
  testtree::MakeDir("names");
  for (const char* name : {"My Photos 2024.zip", "Notes.TXT", "b.txt", "x", ".hidden.txt"})
    testtree::WriteFile(std::string("names/") + name, "n");
  ASSERT_EQ(dos::ChangeDir("D:\\NAMES"), dos::kOk);
  const std::string r = testtree::Root();
  struct Case {
    const char* tail;
    std::vector<std::string> argv;
  } cases[] = {
      {"MYP~SKML.ZIP", {"My Photos 2024.zip"}},
      {"D:\\NAMES\\MYP~SKML.ZIP", {r + "/names/My Photos 2024.zip"}},
      {".\\*.TXT", {"Notes.TXT", "b.txt"}},
      {".\\*.txt", {"Notes.TXT", "b.txt"}},
      {"D:\\NAMES\\*.ZIP", {r + "/names/My Photos 2024.zip"}},
      {"*.TXT", {"*.TXT"}},
      {"l x", {"l", "x"}},
      {"NOTES.TXT", {"Notes.TXT"}},
      {".\\*.DOC", {"*.DOC"}},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::HostArgsFromTail(c.tail), c.argv) << c.tail;
  ASSERT_EQ(dos::ChangeDir("D:\\IN"), dos::kOk);
}

TEST_F(ExecTest, ChildGetsArgvTailDirectoryPathAndExitCode) {
  std::vector<dos::u8> env =
      Env({"ECHOARGS_EXIT=7", "PATH=D:\\BIN;Q:\\NONE;D:\\OUT\\", "ECHOARGS_SHOW=PATH;FOO", "FOO=bar baz"});
  ASSERT_EQ(dos::ExecProgram("D:\\BIN\\ECHOARGS.EXE", " -x D:\\IN\\A.ZIP *.* D:\\IN\\*.*", &env), dos::kOk);
  EXPECT_EQ(dos::GetReturnCode(), 7);
  EXPECT_EQ(dos::GetReturnCode(), 0);  // read once, as DOS does

  const std::string r = testtree::Root();
  EXPECT_EQ(LogLines(kLog, "SELF "), std::vector<std::string>{r + "/BIN/echoargs"});
  EXPECT_EQ(LogLines(kLog, "ARG "), (std::vector<std::string>{"1 -x", "2 " + r + "/in/a.zip", "3 *",
                                                              "4 " + r + "/in/a.zip", "5 " + r + "/in/sub"}));
  EXPECT_EQ(LogLines(kLog, "TAIL "), std::vector<std::string>{" -x D:\\IN\\A.ZIP *.* D:\\IN\\*.*"});
  EXPECT_EQ(LogLines(kLog, "CWD "), std::vector<std::string>{r + "/in"});
  EXPECT_EQ(LogLines(kLog, "ENV "), (std::vector<std::string>{"PATH=" + r + "/BIN:" + r + "/out", "FOO=bar baz"}));
}

TEST_F(ExecTest, TailIsCutTo126Characters) {
  std::vector<dos::u8> env = Env({});
  std::string tail(200, 'x');
  ASSERT_EQ(dos::ExecProgram("D:\\BIN\\ECHOARGS.EXE", tail, &env), dos::kOk);
  EXPECT_EQ(LogLines(kLog, "TAIL "), std::vector<std::string>{std::string(126, 'x')});
}

TEST_F(ExecTest, ProgramsThatCannotStartGiveTheDosError) {
  testtree::WriteFile("BIN/plain.exe", "not executable", 0644);
  testtree::WriteFile("BIN/text.exe", "no program format\n", 0755);
  testtree::WriteFile("BIN/run.bat", "@echo off\r\n", 0755);
  struct Case {
    const char* program;
    dos::u16 error;
  } cases[] = {
      // clang-format off
      {"D:\\BIN\\NONE.EXE", dos::kFileNotFound},
      {"D:\\NODIR\\ECHOARGS.EXE", dos::kPathNotFound},
      {"Q:\\ECHOARGS.EXE", dos::kInvalidDrive},
      {"D:\\BIN", dos::kAccessDenied},
      {"D:\\BIN\\PLAIN.EXE", dos::kAccessDenied},
      {"D:\\BIN\\TEXT.EXE", dos::kBadFormat},
      {"D:\\BIN\\RUN.BAT", dos::kBadFormat},
      // clang-format on
  };
  std::vector<dos::u8> env = Env({});
  for (const Case& c : cases) EXPECT_EQ(dos::ExecProgram(c.program, "", &env), c.error) << c.program;
  EXPECT_FALSE(testtree::Exists(kLog));
}

TEST_F(ExecTest, ChildEndedByCtrlBreakGivesType1) {
  std::vector<dos::u8> env = Env({"ECHOARGS_SIGINT=1"});
  ASSERT_EQ(dos::ExecProgram("D:\\BIN\\ECHOARGS.EXE", "", &env), dos::kOk);
  EXPECT_EQ(dos::GetReturnCode(), 0x0100);

  env = Env({"ECHOARGS_SIGTERM=1"});
  ASSERT_EQ(dos::ExecProgram("D:\\BIN\\ECHOARGS.EXE", "", &env), dos::kOk);
  EXPECT_EQ(dos::GetReturnCode(), 128 + SIGTERM);  // killed: a failure, not a break
}

TEST_F(ExecTest, RedirectedStandardOutputReachesTheChild) {
  dos::u16 file, saved;
  ASSERT_EQ(dos::CreateFile("D:\\OUT\\OUT.TXT", 0, file), dos::kOk);
  ASSERT_EQ(dos::DupHandle(1, saved), dos::kOk);
  ASSERT_EQ(dos::ForceDupHandle(file, 1), dos::kOk);
  std::vector<dos::u8> env = Env({"ECHOARGS_PRINT=hello"});
  dos::u16 err = dos::ExecProgram("D:\\BIN\\ECHOARGS.EXE", "", &env);
  dos::ForceDupHandle(saved, 1);
  dos::CloseFile(saved);
  dos::CloseFile(file);
  ASSERT_EQ(err, dos::kOk);
  EXPECT_EQ(testtree::ReadFile("out/out.txt"), "hello\r\n");
}

TEST_F(ExecTest, NoInheritHandlesAreClosedInTheChild) {
  testtree::WriteFile("out/keep.txt", "");
  dos::u16 plain, hidden;
  ASSERT_EQ(dos::OpenFile("D:\\OUT\\KEEP.TXT", dos::kOpenWrite | dos::kOpenNoInherit, hidden), dos::kOk);
  ASSERT_EQ(dos::OpenFile("D:\\IN\\A.ZIP", dos::kOpenRead, plain), dos::kOk);
  int hiddenFd = dos::HostFdOfHandle(hidden);

  // A no-inherit file as standard output: the child's output goes nowhere.
  dos::u16 saved;
  ASSERT_EQ(dos::DupHandle(1, saved), dos::kOk);
  ASSERT_EQ(dos::ForceDupHandle(hidden, 1), dos::kOk);
  std::vector<dos::u8> env = Env({"ECHOARGS_PRINT=secret"});
  dos::u16 err = dos::ExecProgram("D:\\BIN\\ECHOARGS.EXE", "", &env);
  dos::ForceDupHandle(saved, 1);
  dos::CloseFile(saved);
  dos::CloseFile(hidden);
  dos::CloseFile(plain);
  ASSERT_EQ(err, dos::kOk);
  EXPECT_EQ(testtree::ReadFile("out/keep.txt"), "");
  for (const std::string& fd : LogLines(kLog, "FD ")) EXPECT_NE(fd, std::to_string(hiddenFd));
}

TEST_F(ExecTest, StuffedKeysComeBeforeStandardInput) {
  testtree::WriteFile("in/keys.txt", "xyz");
  dos::u16 in, saved;
  ASSERT_EQ(dos::OpenFile("D:\\IN\\KEYS.TXT", dos::kOpenRead, in), dos::kOk);
  ASSERT_EQ(dos::DupHandle(0, saved), dos::kOk);
  ASSERT_EQ(dos::ForceDupHandle(in, 0), dos::kOk);
  dos::pc::ClearKeyRing();
  ASSERT_TRUE(dos::pc::PushKey(0x1E41));  // "A"
  ASSERT_TRUE(dos::pc::PushKey(0x3042));  // "B"
  std::vector<dos::u8> env = Env({"ECHOARGS_READ=1"});
  dos::u16 err = dos::ExecProgram("D:\\BIN\\ECHOARGS.EXE", "", &env);
  dos::ForceDupHandle(saved, 0);
  dos::CloseFile(saved);
  dos::CloseFile(in);
  ASSERT_EQ(err, dos::kOk);
  EXPECT_EQ(LogLines(kLog, "STDIN "), std::vector<std::string>{"ABxyz"});
  dos::u16 key;
  EXPECT_FALSE(dos::pc::KeyWaiting(key));  // the ring was handed over
}

TEST_F(ExecTest, HostNamesWithCommandCharactersHaveSafeAliases) {
  testtree::MakeDir("odd");
  testtree::WriteFile("odd/a>b.zip", "PK");
  testtree::WriteFile("odd/x|y;z.zip", "PK");
  dos::FindData data;
  int found = 0;
  for (dos::u16 err = dos::FindFirst("D:\\ODD\\*.*", 0, data); err == dos::kOk; err = dos::FindNext(data)) {
    ++found;
    EXPECT_EQ(std::string(data.name).find_first_of(" <>|;=,+\"[]"), std::string::npos) << data.name;
  }
  EXPECT_EQ(found, 2);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testtree::Init();
  dos::Startup(argc, argv);
  int rc = RUN_ALL_TESTS();
  testtree::RemoveAll();
  return rc;
}
