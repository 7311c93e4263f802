// RunCommand: the four-way choice of how to start a line, the cuts, the
// outcome in LastRunResult, the heap rule and the block resize; StuffKeys and
// ClearKeys on the BIOS keyboard buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/path_list.h"
#include "common/short_string.h"
#include "dos/exec/startup.h"
#include "dos/files/files.h"
#include "dos/names/drives.h"
#include "dos/pc/address_space.h"
#include "dos/pc/arena.h"
#include "dos/pc/keyboard.h"
#include "dos/pc/profile.h"
#include "dos/pc/program_heap.h"
#include "dos/session/process.h"
#include "qx/launch/launcher.h"
#include "qx/launch/start.h"
#include "qx/swap/swap.h"
#include "tests/support/test_tree.h"

namespace {

using testtree::LogLines;

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::pc::ResetMachine(dos::pc::Profile());
    testtree::MakeDir("BIN");
    testtree::MakeDir("UTIL");
    testtree::MakeDir("here");
    testtree::CopyProgram(ECHOARGS_PATH, "BIN/shell.exe");
    testtree::CopyProgram(ECHOARGS_PATH, "BIN/tool.exe");
    testtree::CopyProgram(ECHOARGS_PATH, "UTIL/pk.exe");
    unlink(testtree::Host("here/tool.exe").c_str());
    unlink(testtree::Host("run.log").c_str());
    dos::SetEnv("COMSPEC", "D:\\BIN\\SHELL.EXE");
    dos::SetEnv("PATH", "D:\\BIN");
    dos::SetEnv("ECHOARGS_LOG", testtree::Host("run.log").c_str());
    dos::SetEnv("ECHOARGS_EXIT", nullptr);
    dos::SetEnv("ECHOARGS_SIGINT", nullptr);
    dos::SetEnv("ECHOARGS_PRINT", nullptr);
    ASSERT_EQ(dos::SetCurrentDrive(3), dos::kOk);
    ASSERT_EQ(dos::ChangeDir("D:\\"), dos::kOk);
    StartProgram = PlainStart;
    ForgetShell();  // COMSPEC differs from test to test
    LastRunResult = 0;
  }

  // Which program ran (its host name below the tree) and with which tail;
  // empty when nothing ran.
  static std::string Ran(std::string* tail = nullptr) {
    std::vector<std::string> self = LogLines("run.log", "SELF ");
    std::vector<std::string> tails = LogLines("run.log", "TAIL ");
    if (tail) *tail = tails.empty() ? std::string("(none)") : tails.back();
    unlink(testtree::Host("run.log").c_str());
    return self.empty() ? std::string() : self.back().substr(testtree::Root().size() + 1);
  }
};

TEST_F(LauncherTest, ChoosesHowToStartTheLine) {
  struct Case {
    const char* line;
    const char* program;  // host name of what ran
    std::string tail;
  } cases[] = {
      {"D:\\UTIL\\PK.EXE -o A.ZIP", "UTIL/pk.exe", "-o A.ZIP"},
      {"   D:\\UTIL\\PK.EXE -o A.ZIP", "UTIL/pk.exe", "-o A.ZIP"},
      {"D:\\UTIL\\PK.EXE -o A.ZIP >NUL", "UTIL/pk.exe", "-o A.ZIP >NUL"},
      {"D:\\UTIL\\PK -o A.ZIP >NUL", "BIN/shell.exe", "/C D:\\UTIL\\PK -o A.ZIP >NUL"},
      {"TOOL.EXE x  y", "BIN/tool.exe", "x  y"},
      {"NONE.EXE x", "BIN/shell.exe", "/C NONE.EXE x"},
      {"D:\\UTIL\\PK.EXE @D:\\LIST.btm", "BIN/shell.exe", "/C D:\\UTIL\\PK.EXE @D:\\LIST.btm"},
      {"TOOL.EXE SCAN.BTM", "BIN/shell.exe", "/C TOOL.EXE SCAN.BTM"},
      {"SCANVIR", "BIN/shell.exe", "/C SCANVIR"},
      {"", "BIN/shell.exe", ""},
      {"     ", "BIN/shell.exe", ""},
      {"D:\\UTIL\\PK.EXE", "UTIL/pk.exe", ""},
  };
  for (const Case& c : cases) {
    RunCommand(ShortString(c.line), false, 0);
    std::string tail;
    EXPECT_EQ(Ran(&tail), c.program) << c.line;
    EXPECT_EQ(tail, c.tail) << c.line;
    EXPECT_EQ(LastRunResult, 0) << c.line;
  }
}

TEST_F(LauncherTest, PlainStartPassesRedirectionAsArguments) {
  RunCommand(ShortString("D:\\UTIL\\PK.EXE -o A.ZIP >NUL"), false, 0);
  EXPECT_EQ(LogLines("run.log", "ARG "), (std::vector<std::string>{"1 -o", "2 A.ZIP", "3 >NUL"}));
}

// A program of the current directory is started only where PATH names it
// ("."); otherwise PATH's is, and a name found only there is refused.
TEST_F(LauncherTest, CurrentDirectoryOnlyWherePathNamesIt) {
  testtree::CopyProgram(ECHOARGS_PATH, "here/tool.exe");
  testtree::CopyProgram(ECHOARGS_PATH, "here/mine.exe");
  ASSERT_EQ(dos::ChangeDir("D:\\HERE"), dos::kOk);
  RunCommand(ShortString("TOOL.EXE"), false, 0);
  EXPECT_EQ(Ran(), "BIN/tool.exe");
  RunCommand(ShortString("MINE"), false, 0);
  EXPECT_EQ(LastRunResult, 0x0305);
  dos::SetEnv("PATH", ".;D:\\BIN");
  RunCommand(ShortString("TOOL.EXE"), false, 0);
  EXPECT_EQ(Ran(), "here/tool.exe");
}

TEST_F(LauncherTest, TailAndInterpreterLineAreCut) {
  std::string args(200, 'x');
  RunCommand(ShortString("D:\\UTIL\\PK.EXE " + args), false, 0);
  std::string tail;
  Ran(&tail);
  EXPECT_EQ(tail, std::string(126, 'x'));

  RunCommand(ShortString("D:\\UTIL\\PK " + args), false, 0);
  Ran(&tail);
  EXPECT_EQ(tail, ("/C D:\\UTIL\\PK " + args).substr(0, 126));
}

TEST_F(LauncherTest, LastRunResultTable) {
  struct Case {
    const char* line;
    const char* exitCode;  // ECHOARGS_EXIT, nullptr = unset
    bool sigint;
    std::int16_t result;
  } cases[] = {
      // clang-format off
      {"D:\\UTIL\\PK.EXE", "0", false, 0},
      {"D:\\UTIL\\PK.EXE", "5", false, 5},
      {"D:\\UTIL\\PK.EXE", "255", false, 255},
      {"D:\\UTIL\\PK", "7", false, 7},  // the interpreter's exit code
      {"D:\\UTIL\\PK.EXE", nullptr, true, 0x0100},
      {"D:\\UTIL\\NONE.EXE", nullptr, false, 0x0302},
      {"D:\\NODIR\\PK.EXE", nullptr, false, 0x0303},
      {"D:\\UTIL\\DIR.EXE", nullptr, false, 0x0305},  // a directory
      // clang-format on
  };
  testtree::MakeDir("UTIL/dir.exe");
  for (const Case& c : cases) {
    dos::SetEnv("ECHOARGS_EXIT", c.exitCode);
    dos::SetEnv("ECHOARGS_SIGINT", c.sigint ? "1" : nullptr);
    RunCommand(ShortString(c.line), false, 0);
    EXPECT_EQ(LastRunResult, c.result) << c.line;
  }
  dos::SetEnv("COMSPEC", "D:\\BIN\\MISSING.EXE");
  RunCommand(ShortString("ECHO hi"), false, 0);
  EXPECT_EQ(LastRunResult, 0x0302);
}

TEST_F(LauncherTest, SwapAllowedStillStartsTheChild) {
  dos::SetEnv("ECHOARGS_EXIT", "3");
  RunCommand(ShortString("D:\\UTIL\\PK.EXE a"), true, 0x0207);
  EXPECT_EQ(Ran(), "UTIL/pk.exe");
  EXPECT_EQ(LastRunResult, 3);
  // A program found along PATH gets a "|" as an argument when started directly.
  RunCommand(ShortString("TOOL.EXE | D:\\UTIL\\PK.EXE"), true, 0x0207);
  std::string tail;
  EXPECT_EQ(Ran(&tail), "BIN/tool.exe");
  EXPECT_EQ(tail, "| D:\\UTIL\\PK.EXE");
}

// Takes heap pieces until less than `below` bytes can be allocated.
std::vector<dos::pc::FarPtr> FillHeap(dos::u32 below) {
  std::vector<dos::pc::FarPtr> taken;
  while (dos::pc::HeapLargestFree() >= below) {
    dos::u32 size = dos::pc::HeapLargestFree() >= below + 1024 ? 1024 : 8;
    dos::pc::FarPtr p;
    if (!dos::pc::HeapAllocate(size, p)) break;
    taken.push_back(p);
  }
  return taken;
}

TEST_F(LauncherTest, NeedsFourKilobytesOfHeap) {
  std::vector<dos::pc::FarPtr> taken = FillHeap(4096);
  ASSERT_LT(dos::pc::HeapLargestFree(), 4096u);
  RunCommand(ShortString("D:\\UTIL\\PK.EXE"), false, 0);
  EXPECT_EQ(LastRunResult, 8);
  EXPECT_EQ(Ran(), "");

  dos::pc::ResetMachine(dos::pc::Profile());
  taken = FillHeap(4097);
  ASSERT_GE(dos::pc::HeapLargestFree(), 4096u);
  RunCommand(ShortString("D:\\UTIL\\PK.EXE"), false, 0);
  EXPECT_EQ(LastRunResult, 0);
  EXPECT_EQ(Ran(), "UTIL/pk.exe");
}

// What the arena looked like while "the child" ran.
dos::u16 sizeDuringRun = 0;
std::uint16_t RecordBlockSize(const ShortString&, const ShortString&) {
  sizeDuringRun = dos::pc::BlockParagraphs(dos::pc::ProgramPsp());
  return 0;
}

TEST_F(LauncherTest, BlockShrinksToTheHeapTopForTheRunAndGrowsBack) {
  dos::u16 psp = dos::pc::ProgramPsp();
  dos::u16 full = dos::pc::BlockParagraphs(psp);
  StartProgram = RecordBlockSize;
  RunCommand(ShortString("D:\\UTIL\\PK.EXE"), false, 0);
  EXPECT_EQ(sizeDuringRun, dos::pc::HeapTopParagraphs());
  EXPECT_LT(sizeDuringRun, full);
  EXPECT_EQ(dos::pc::BlockParagraphs(psp), full);
  EXPECT_EQ(LastRunResult, 0);

  sizeDuringRun = 0;
  RunCommand(ShortString("D:\\UTIL\\PK >NUL"), false, 0);
  EXPECT_EQ(sizeDuringRun, dos::pc::HeapTopParagraphs());
}

TEST_F(LauncherTest, ShrinkFailuresStopTheRun) {
  dos::u16 ownMcb = static_cast<dos::u16>(dos::pc::ProgramPsp() - 1);
  dos::u16 firstMcb = dos::pc::FirstMcb();
  ASSERT_NE(firstMcb, ownMcb);

  dos::pc::WriteByte(ownMcb, 0, 'X');  // no valid MCB before the block
  RunCommand(ShortString("D:\\UTIL\\PK.EXE"), false, 0);
  EXPECT_EQ(LastRunResult, 9);
  EXPECT_EQ(Ran(), "");
  dos::pc::WriteByte(ownMcb, 0, 'M');

  dos::u8 type = dos::pc::ReadByte(firstMcb, 0);
  dos::pc::WriteByte(firstMcb, 0, 'X');  // the chain is broken before it
  RunCommand(ShortString("D:\\UTIL\\PK.EXE"), false, 0);
  EXPECT_EQ(LastRunResult, 7);
  EXPECT_EQ(Ran(), "");
  dos::pc::WriteByte(firstMcb, 0, type);
}

// A child that leaves a block right above QX's shrunk block, as a resident
// program would.
std::uint16_t StayResident(const ShortString& path, const ShortString& tail) {
  dos::u16 seg, largest;
  dos::pc::AllocateMemory(16, seg, largest);
  return PlainStart(path, tail);
}

TEST_F(LauncherTest, GrowFailureReplacesTheResultAndKeepsTheHeapInTheBlock) {
  dos::SetEnv("ECHOARGS_EXIT", "4");
  StartProgram = StayResident;
  RunCommand(ShortString("D:\\UTIL\\PK.EXE"), false, 0);
  EXPECT_EQ(Ran(), "UTIL/pk.exe");
  EXPECT_EQ(LastRunResult, 8);
  dos::u16 psp = dos::pc::ProgramPsp();
  EXPECT_EQ(dos::pc::HeapEndParagraphs(), dos::pc::BlockParagraphs(psp));
}

TEST_F(LauncherTest, StuffKeysKeepsFifteenAndClearKeysEmpties) {
  using namespace dos::pc;
  StuffKeys(ShortString("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(ReadWord(kBiosDataSegment, kKeyHeadWord), 0x001E);
  EXPECT_EQ(ReadWord(kBiosDataSegment, kKeyTailWord), 0x001E + 30);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ReadWord(kBiosDataSegment, static_cast<dos::u16>(0x001E + 2 * i)), 'A' + i);
  EXPECT_EQ(TakePendingKeys(), "ABCDEFGHIJKLMNO");

  StuffKeys(ShortString("Y"));
  ClearKeys();
  EXPECT_EQ(ReadWord(kBiosDataSegment, kKeyHeadWord), 0x001E);
  EXPECT_EQ(ReadWord(kBiosDataSegment, kKeyTailWord), 0x001E);
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(LauncherTest, StuffedKeysReachTheNextChild) {
  dos::SetEnv("ECHOARGS_READ", "1");
  StuffKeys(ShortString("A"));
  RunCommand(ShortString("D:\\UTIL\\PK.EXE"), false, 0);
  dos::SetEnv("ECHOARGS_READ", nullptr);
  std::vector<std::string> in = LogLines("run.log", "STDIN ");
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].substr(0, 1), "A");
}

// Runs the line with QX's standard output in a file; returns what landed there.
std::string RunCapturingOutput(const char* line, bool swap) {
  dos::u16 file, saved;
  dos::CreateFile("D:\\SHOWN.TXT", 0, file);
  dos::DupHandle(1, saved);
  dos::ForceDupHandle(file, 1);
  dos::CloseFile(file);
  RunCommand(ShortString(line), swap, 0x0207);
  dos::ForceDupHandle(saved, 1);
  dos::CloseFile(saved);
  return testtree::ReadFile("shown.txt");
}

TEST_F(LauncherTest, OutputToNulThroughTheRealInterpreter) {
  testtree::CopyProgram(DOSSHELL_PATH, "BIN/dosshell");
  dos::SetEnv("COMSPEC", "D:\\BIN\\DOSSHELL.EXE");
  dos::SetEnv("ECHOARGS_PRINT", "unpacking");
  dos::SetEnv("ECHOARGS_EXIT", "3");
  for (bool swap : {false, true}) {
    EXPECT_EQ(RunCapturingOutput("D:\\UTIL\\PK -o A.ZIP >NUL", swap), "") << swap;
    EXPECT_EQ(LastRunResult, 3) << swap;
    EXPECT_EQ(LogLines("run.log", "TAIL ").back(), " -o A.ZIP ") << swap;
    EXPECT_EQ(RunCapturingOutput("D:\\UTIL\\PK -o A.ZIP", swap), "unpacking\r\n") << swap;
  }
  // Named with its extension and started plainly, the program gets ">NUL"
  // as an argument and its output is not redirected; the swapper redirects.
  EXPECT_EQ(RunCapturingOutput("D:\\UTIL\\PK.EXE -o A.ZIP >NUL", false), "unpacking\r\n");
  EXPECT_EQ(RunCapturingOutput("D:\\UTIL\\PK.EXE -o A.ZIP >NUL", true), "");
  dos::SetEnv("ECHOARGS_PRINT", nullptr);
  RunCommand(ShortString("D:\\UTIL\\NOSUCH -x"), false, 0);
  EXPECT_EQ(LastRunResult, 1);  // the interpreter's "Bad command or file name"
}

// The PATH walk the launcher shares with the interpreter.
TEST(PathDirectories, SkipsEmptyEntriesAndReadiesEachForAName) {
  EXPECT_EQ(PathDirectories(";D:\\BIN;;C:;D:\\UTIL\\;"), (std::vector<std::string>{"D:\\BIN\\", "C:", "D:\\UTIL\\"}));
  EXPECT_TRUE(PathDirectories("").empty());
  EXPECT_TRUE(PathDirectories(";;").empty());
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
