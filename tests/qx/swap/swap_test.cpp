// The swapped start: path checks, program search, the interpreter in front
// of batch files, redirection, the swap directory, the media and the engine
// that puts QX's memory back where it was.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "common/short_string.h"
#include "dos/exec/startup.h"
#include "dos/files/files.h"
#include "dos/files/handles.h"
#include "dos/names/drive_table.h"
#include "dos/names/drives.h"
#include "dos/pc/address_space.h"
#include "dos/pc/arena.h"
#include "dos/pc/profile.h"
#include "dos/pc/program_heap.h"
#include "dos/pc/xms.h"
#include "dos/session/process.h"
#include "qx/launch/launcher.h"
#include "qx/swap/engine.h"
#include "qx/swap/swap.h"
#include "tests/support/forked_child.h"
#include "tests/support/test_tree.h"

namespace {

using testtree::LogLines;

// The machine the tests start from: the default profile.
const dos::pc::MachineProfile kBaseline;

dos::pc::MachineProfile MachineWith(dos::u32 emsKb, dos::u32 xmsKb, dos::u16 imageKb = 32) {
  dos::pc::MachineProfile p = kBaseline;
  p.emsKb = emsKb;
  p.xmsKb = xmsKb;
  p.imageKb = imageKb;
  return p;
}

// What the fake child saw of QX while it ran.
struct DuringRun {
  bool ran = false;
  int method = 0;
  dos::u16 ownSize = 0;
  std::string program;
  std::string tail;
  bool stayResident = false;
  dos::u16 freeStart = 0;     // where the memory set free began
  dos::u16 savedOwnSize = 0;  // QX's block size when it was swapped out
} during;

std::uint16_t RecordingChild(const char* program, std::string_view tail, std::uint16_t& termWord) {
  dos::u16 psp = dos::pc::ProgramPsp();
  during.ran = true;
  during.method = static_cast<std::int8_t>(dos::pc::ReadByte(psp, kPspParameterBlock + 18));
  during.ownSize = dos::pc::BlockParagraphs(psp);
  during.savedOwnSize = dos::pc::ReadWord(psp, kPspDescriptor + 2);
  during.program = program;
  during.tail = std::string(tail);
  // Everything above the resident part is free now: a child takes it all
  // and writes over it, as a large program would.
  dos::u16 seg, largest;
  if (dos::pc::AllocateMemory(0xFFFF, seg, largest) == dos::kInsufficientMemory &&
      dos::pc::AllocateMemory(largest, seg, largest) == dos::kOk) {
    during.freeStart = seg;
    std::memset(dos::pc::Ptr(seg, 0), 0xEE, std::uint32_t(largest) * 16);
    dos::pc::FreeMemory(seg);
  }
  if (during.stayResident) {
    dos::u16 seg, largest;
    dos::pc::AllocateMemory(0x100, seg, largest);
  }
  return ExecFromResident(program, tail, termWord);
}

class SwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::pc::ResetMachine(MachineWith(0, 16384));
    testtree::MakeDir("BIN");
    testtree::MakeDir("UTIL");
    testtree::MakeDir("TMP");
    testtree::CopyProgram(ECHOARGS_PATH, "BIN/shell.exe");
    testtree::CopyProgram(ECHOARGS_PATH, "BIN/tool.exe");
    testtree::CopyProgram(ECHOARGS_PATH, "UTIL/pk.exe");
    unlink(testtree::Host("run.log").c_str());
    dos::SetEnv("COMSPEC", "D:\\BIN\\SHELL.EXE");
    dos::SetEnv("PATH", "D:\\BIN");
    dos::SetEnv("TMP", nullptr);
    dos::SetEnv("TEMP", "D:\\TMP");
    dos::SetEnv("ECHOARGS_LOG", testtree::Host("run.log").c_str());
    dos::SetEnv("ECHOARGS_PRINT", nullptr);
    dos::SetEnv("ECHOARGS_EXIT", nullptr);
    ASSERT_EQ(dos::SetCurrentDrive(3), dos::kOk);
    ASSERT_EQ(dos::ChangeDir("D:\\"), dos::kOk);
    ForgetShell();
    during = DuringRun();
    StartResidentChild = RecordingChild;
  }
  void TearDown() override { StartResidentChild = ExecFromResident; }
};

TEST_F(SwapTest, CheckPathFlagsAndFullPath) {
  const std::int16_t kArchive = dos::kAttrArchive << 8;  // a file's attribute in bits 8 to 14
  testtree::WriteFile("UTIL/a.zip", "");
  struct Case {
    const char* path;
    std::uint16_t keep;
    std::int16_t flags;
    const char* full;
  } cases[] = {
      {"D:\\UTIL\\PK.EXE", 1, 0x0010 | 0x0008 | 0x0004 | 0x0002 | 0x0020 | kArchive, "D:\\UTIL\\PK.EXE"},
      {"  d:\\util\\pk.exe", 1, 0x0010 | 0x0008 | 0x0004 | 0x0002 | 0x0020 | kArchive, "D:\\UTIL\\PK.EXE"},
      {"UTIL\\NONE", 1, 0x0008 | 0x0004, "D:\\UTIL\\NONE"},
      {"UTIL\\*.ZIP", 1, 0x0008 | 0x0004 | 0x0002 | 0x0001, "D:\\UTIL\\*.ZIP"},
      {"D:\\UTIL", 0, 0x0010 | 0x0008 | 0x1000, "D:\\UTIL\\"},
      {"D:\\UTIL", 1, 0x0010 | 0x0008 | 0x0004 | 0x0020 | 0x1000, "D:\\UTIL"},
      {"D:\\", 0, 0x0010 | 0x0008 | 0x1000, "D:\\"},
      {"D:\\UTIL\\..\\BIN\\TOOL.EXE", 1, 0x0010 | 0x0008 | 0x0004 | 0x0002 | 0x0020 | kArchive, "D:\\BIN\\TOOL.EXE"},
      {"D:\\UTIL\\LONGNAME123.ZIPPED", 1, 0x0010 | 0x0008 | 0x0004 | 0x0002, "D:\\UTIL\\LONGNAME.ZIP"},
      {"UTIL\\..", 0, 0x0008 | 0x1000, "D:\\"},
      {"D:\\NODIR\\X.EXE", 1, -2, ""},
      {"Q:\\X.EXE", 1, -1, ""},
      {"~:\\X.EXE", 1, -4, ""},
      {"D:\\UTIL\\A|B", 1, -3, ""},
      {"D:\\0123456789\\0123456789\\0123456789\\0123456789\\0123456789\\0123456789\\X", 1, -5, ""},
  };
  for (const Case& c : cases) {
    ShortString drive, dir, name, ext, full;
    EXPECT_EQ(CheckPath(ShortString(c.path), c.keep, drive, dir, name, ext, full), c.flags) << c.path;
    EXPECT_EQ(full.Str(), c.full) << c.path;
  }
}

TEST_F(SwapTest, FindProgramTriesComExeBatBtmAndPath) {
  testtree::CopyProgram(ECHOARGS_PATH, "UTIL/t.com");
  testtree::CopyProgram(ECHOARGS_PATH, "UTIL/t.exe");
  testtree::WriteFile("UTIL/t.bat", "");
  testtree::WriteFile("BIN/only.btm", "");
  struct Case {
    const char* name;
    int kind;
    const char* found;
  } cases[] = {
      {"D:\\UTIL\\T", 1, "D:\\UTIL\\T.COM"},
      {"D:\\UTIL\\T.BAT", 2, "D:\\UTIL\\T.BAT"},
      {"TOOL", 1, "D:\\BIN\\TOOL.EXE"},
      {"TOOL.EXE", 1, "D:\\BIN\\TOOL.EXE"},
      {"ONLY", 2, "D:\\BIN\\ONLY.BTM"},
      {"D:\\UTIL\\TOOL", 0, nullptr},  // a directory given: no PATH search
      {"NONE", 0, nullptr},
      {"D:\\UTIL\\*.EXE", -3, nullptr},
      {"D:\\UTIL\\", -3, nullptr},
      {"D:\\NODIR\\X", -2, nullptr},
  };
  for (const Case& c : cases) {
    ShortString name(c.name);
    EXPECT_EQ(FindProgram(name), c.kind) << c.name;
    if (c.found) {
      EXPECT_EQ(name.Str(), c.found) << c.name;
    }
  }
  unlink(testtree::Host("UTIL/t.com").c_str());
  ShortString name("D:\\UTIL\\T");
  EXPECT_EQ(FindProgram(name), 1);
  EXPECT_EQ(name.Str(), "D:\\UTIL\\T.EXE");
  unlink(testtree::Host("UTIL/t.exe").c_str());
  name = "D:\\UTIL\\T";
  EXPECT_EQ(FindProgram(name), 2);
  EXPECT_EQ(name.Str(), "D:\\UTIL\\T.BAT");
}

TEST_F(SwapTest, LocateShellSplitsComspecAndFallsBackToCommandCom) {
  dos::SetEnv("COMSPEC", "  D:\\BIN\\SHELL.EXE   /Z /E:512");
  LocateShell();
  EXPECT_EQ(ShellPath.Str(), "D:\\BIN\\SHELL.EXE");
  EXPECT_EQ(ShellArgs.Str(), "/Z /E:512 ");
  ShortString empty;
  EXPECT_EQ(FindProgram(empty), 3);

  testtree::CopyProgram(ECHOARGS_PATH, "BIN/command.com");
  dos::SetEnv("COMSPEC", "D:\\BIN\\MISSING.EXE");
  LocateShell();
  EXPECT_EQ(ShellPath.Str(), "D:\\BIN\\COMMAND.COM");
  EXPECT_EQ(ShellArgs.Str(), "");
  dos::SetEnv("COMSPEC", nullptr);
  LocateShell();
  EXPECT_EQ(ShellPath.Str(), "D:\\BIN\\COMMAND.COM");

  unlink(testtree::Host("BIN/command.com").c_str());
  LocateShell();
  EXPECT_EQ(ShellPath.Str(), "");
  EXPECT_EQ(FindProgram(empty), -7);
  EXPECT_EQ(SwapExec(ShortString(), ShortString("/C X"), 0x0247), 0x0207);
}

TEST_F(SwapTest, ParseRedirectionTakesNamesOut) {
  struct Case {
    const char* args;
    bool ok;
    const char* rest;
    const char* in;
    const char* out;
    const char* err;
  } cases[] = {
      {"-o A.ZIP >NUL", true, "-o A.ZIP ", "", "NUL", ""},
      {"x >> LOG.TXT y", true, "x  y", "", ">LOG.TXT", ""},
      {"<IN.TXT x>OUT;y", true, " x;y", "IN.TXT", "OUT", ""},
      {"a >&ERR.TXT >&>", false, "", "", "", ""},
      {"a >&>ERR.TXT b", true, "a  b", "", "", ">ERR.TXT"},
      {"a >ONE >TWO", false, "", "", "", ""},
      {"a >", false, "", "", "", ""},
  };
  for (const Case& c : cases) {
    ShortString args(c.args);
    RedirectionSlots slots;
    bool ok = ParseRedirection(args, FirstOf(args, ShortString("<>")), slots);
    EXPECT_EQ(ok, c.ok) << c.args;
    if (ok) {
      EXPECT_EQ(args.Str(), c.rest) << c.args;
      EXPECT_EQ(slots.Name(0).Str(), c.in) << c.args;
      EXPECT_EQ(slots.Name(1).Str(), c.out) << c.args;
      EXPECT_EQ(slots.Name(2).Str(), c.err) << c.args;
    }
    slots.FreeAll();
  }
  // The names live on QX's heap: without room there is no redirection.
  std::vector<dos::pc::FarPtr> taken;
  dos::pc::FarPtr p;
  while (dos::pc::HeapAllocate(8, p)) taken.push_back(p);
  ShortString args("x >NUL");
  RedirectionSlots slots;
  EXPECT_FALSE(ParseRedirection(args, 3, slots));
}

TEST_F(SwapTest, ChooseTempDirTakesTheFirstExistingDirectory) {
  testtree::WriteFile("afile", "");
  dos::SetEnv("TMP", "D:\\AFILE");  // a file, not a directory
  dos::SetEnv("TEMP", "D:\\TMP");
  ShortString dir;
  ASSERT_TRUE(ChooseTempDir(dir));
  EXPECT_EQ(dir.Str(), "D:\\TMP\\");
  dos::SetEnv("TMP", "D:\\NOWHERE");
  dos::SetEnv("TEMP", nullptr);
  ASSERT_TRUE(ChooseTempDir(dir));
  EXPECT_EQ(dir.Str(), "D:\\");  // ".\" is the current directory
}

TEST_F(SwapTest, MediaFollowTheModeOrder) {
  struct Case {
    dos::u32 ems, xms;
    std::uint16_t mode;
    int method;
  } cases[] = {
      // clang-format off
      {2048, 16384, 0x0247, kMethodEms},
      {2048, 16384, 0x0257, kMethodXms},
      {0, 16384, 0x0247, kMethodXms},
      {2048, 0, 0x0257, kMethodEms},
      {0, 0, 0x0247, kMethodFile},
      {2048, 16384, 0x0244, kMethodFile},
      // clang-format on
  };
  for (const Case& c : cases) {
    dos::pc::ResetMachine(MachineWith(c.ems, c.xms));
    during = DuringRun();
    dos::SetEnv("ECHOARGS_EXIT", "6");
    EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString("-x"), c.mode), 6) << c.mode;
    EXPECT_EQ(during.method, c.method) << c.ems << " " << c.xms << " " << c.mode;
    EXPECT_EQ(during.ownSize, kResidentParagraphs);
    EXPECT_EQ(LogLines("run.log", "TAIL ").back(), "-x");
  }
  dos::pc::ResetMachine(MachineWith(0, 0));
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), 0x0243), 0x0101);
  dos::pc::ResetMachine(MachineWith(0, 16384, 1));
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), 0x0247), 0x0102);
}

std::string swapFileDuringRun;
std::uint16_t NoteSwapFile(const char* program, std::string_view tail, std::uint16_t& termWord) {
  dos::u16 psp = dos::pc::ProgramPsp();
  char name[81];
  dos::pc::ReadBytes(psp, kPspParameterBlock + 19, name, sizeof name);
  name[80] = 0;
  swapFileDuringRun = name;
  dos::u8 attr = 0;
  if (dos::GetAttributes(name, attr) != dos::kOk || !(attr & dos::kAttrHidden)) swapFileDuringRun += " (not hidden)";
  return ExecFromResident(program, tail, termWord);
}

TEST_F(SwapTest, SwapFileNames) {
  StartResidentChild = NoteSwapFile;
  // DOS 3 and later make a unique name in the directory.
  dos::pc::ResetMachine(MachineWith(0, 0));
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), 0x0244), 0);
  EXPECT_EQ(swapFileDuringRun.rfind("D:\\TMP\\", 0), 0u) << swapFileDuringRun;
  EXPECT_EQ(swapFileDuringRun.find("(not hidden)"), std::string::npos) << swapFileDuringRun;

  // DOS 2 counts "$$AAAAAA.AAA" up past the names that exist.
  dos::pc::MachineProfile old = MachineWith(0, 0);
  old.dosMajor = 2;
  old.dosMinor = 11;
  dos::pc::ResetMachine(old);
  testtree::WriteFile("TMP/$$AAAAAA.AAA", "");
  testtree::WriteFile("TMP/$$AAAAAA.AAB", "");
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), 0x0244), 0);
  EXPECT_EQ(swapFileDuringRun, "D:\\TMP\\$$AAAAAA.AAC");
  EXPECT_FALSE(testtree::Exists("TMP/$$aaaaaa.aac"));
  testtree::WriteFile("TMP/$$AAAAAA.AAZ", "");
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), 0x0244), 0);
  EXPECT_EQ(swapFileDuringRun, "D:\\TMP\\$$AAAAAA.AAC");
  unlink(testtree::Host("TMP/$$AAAAAA.AAA").c_str());
  unlink(testtree::Host("TMP/$$AAAAAA.AAB").c_str());
  unlink(testtree::Host("TMP/$$AAAAAA.AAZ").c_str());
  dos::pc::ResetMachine(MachineWith(0, 16384));
}

TEST_F(SwapTest, MemoryComesBackToTheSameAddresses) {
  const std::pair<std::uint16_t, int> media[] = {{0x0247, kMethodEms}, {0x0257, kMethodXms}, {0x0244, kMethodFile}};
  for (const auto& [mode, method] : media) {
    dos::pc::ResetMachine(MachineWith(1024, 16384));
    dos::u16 psp = dos::pc::ProgramPsp();
    dos::u16 extra, largest;
    ASSERT_EQ(dos::pc::AllocateMemory(0x300, extra, largest), dos::kOk);
    dos::pc::FarPtr piece;
    ASSERT_TRUE(dos::pc::HeapAllocate(4000, piece));
    for (dos::u16 i = 0; i < 4000; ++i)
      dos::pc::WriteByte(piece.segment, static_cast<dos::u16>(piece.offset + i), static_cast<dos::u8>(i * 7));
    for (dos::u16 i = 0; i < 0x3000; ++i) dos::pc::WriteByte(extra, i, static_cast<dos::u8>(i * 13));
    std::vector<dos::u8> before(dos::pc::Ptr(0x0200, 0), dos::pc::Ptr(0xA000, 0));
    // The resident part's PSP bytes are QX's again afterwards as well.
    std::vector<dos::u8> pspBefore(dos::pc::Ptr(psp, 0), dos::pc::Ptr(psp, 0x580));

    during = DuringRun();
    EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), mode), 0) << mode;
    EXPECT_EQ(during.method, method) << mode;
    EXPECT_EQ(during.freeStart, psp + kResidentParagraphs + 1) << mode;  // the child got all of it
    std::vector<dos::u8> after(dos::pc::Ptr(0x0200, 0), dos::pc::Ptr(0xA000, 0));
    EXPECT_TRUE(before == after) << mode;
    std::vector<dos::u8> pspAfter(dos::pc::Ptr(psp, 0), dos::pc::Ptr(psp, 0x580));
    EXPECT_TRUE(pspBefore == pspAfter) << mode;
  }
  // The swap file is gone afterwards.
  DIR* d = opendir(testtree::Host("TMP").c_str());
  int files = 0;
  while (dirent* e = readdir(d))
    if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) ++files;
  closedir(d);
  EXPECT_EQ(files, 0);
}

TEST_F(SwapTest, BatchFilesAndTheBareInterpreterRunThroughComspec) {
  dos::SetEnv("COMSPEC", "D:\\BIN\\SHELL.EXE /Z");
  testtree::WriteFile("UTIL/scan.bat", "");
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\SCAN.BAT"), ShortString("C:\\OUT"), 0x0247), 0);
  EXPECT_EQ(during.program, "D:\\BIN\\SHELL.EXE");
  EXPECT_EQ(during.tail, "/Z /C D:\\UTIL\\SCAN.BAT C:\\OUT");
  EXPECT_EQ(SwapExec(ShortString(), ShortString("/C D:\\UTIL\\PK x"), 0x0247), 0);
  EXPECT_EQ(during.tail, "/Z /C D:\\UTIL\\PK x");
}

TEST_F(SwapTest, RedirectionIsCarriedOutByTheSwapper) {
  dos::SetEnv("ECHOARGS_PRINT", "out");
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString("-o A.ZIP >NUL"), 0x0247), 0);
  EXPECT_EQ(LogLines("run.log", "ARG "), (std::vector<std::string>{"1 -o", "2 A.ZIP"}));
  EXPECT_EQ(during.tail, "-o A.ZIP ");

  testtree::WriteFile("log.txt", "old\r\n");
  unlink(testtree::Host("new.txt").c_str());
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(">>D:\\LOG.TXT"), 0x0247), 0);
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(">>D:\\NEW.TXT"), 0x0247), 0);
  EXPECT_EQ(testtree::ReadFile("log.txt"), "old\r\nout\r\n");
  EXPECT_EQ(testtree::ReadFile("new.txt"), "out\r\n");

  during = DuringRun();
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(">A >B"), 0x0247), 0x0600);
  EXPECT_FALSE(during.ran);
  int stdoutFd = dos::HostFdOfHandle(1);
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(">D:\\NODIR\\X.TXT"), 0x0247), 0x0603);
  EXPECT_FALSE(during.ran);
  EXPECT_EQ(dos::HostFdOfHandle(1), stdoutFd);
}

TEST_F(SwapTest, FilesQxHasOpenStayItsOwn) {
  testtree::WriteFile("data.txt", "0123456789");
  dos::u16 h;
  ASSERT_EQ(dos::OpenFile("D:\\DATA.TXT", dos::kOpenRead, h), dos::kOk);
  ASSERT_GE(h, 5);
  char buf[4];
  dos::u16 got;
  ASSERT_EQ(dos::ReadFile(h, buf, 4, got), dos::kOk);
  int fd = dos::HostFdOfHandle(h);
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), 0x0247), 0);
  for (const std::string& open : LogLines("run.log", "FD ")) EXPECT_NE(open, std::to_string(fd));
  ASSERT_EQ(dos::ReadFile(h, buf, 4, got), dos::kOk);  // where it left off
  EXPECT_EQ(std::string(buf, got), "4567");
  dos::CloseFile(h);
}

TEST_F(SwapTest, ProgramErrorsGiveTheirWords) {
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\*.EXE"), ShortString(), 0x0247), 0x0203);
  EXPECT_EQ(SwapExec(ShortString("NONE"), ShortString(), 0x0247), 0x0200);
  EXPECT_FALSE(during.ran);
  EXPECT_EQ(SwapExec(ShortString("D:\\NODIR\\PK.EXE"), ShortString(), 0x0247), 0x0202);
  testtree::WriteFile("UTIL/bad.exe", "no program\n", 0644);
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\BAD.EXE"), ShortString(), 0x0247), 0x0305);
  EXPECT_TRUE(during.ran);  // QX was swapped out and back for the failed start
}

TEST_F(SwapTest, RunCommandSwapsWithTheModeOfTheStart) {
  dos::pc::ResetMachine(MachineWith(2048, 16384));
  dos::u16 full = dos::pc::BlockParagraphs(dos::pc::ProgramPsp());
  RunCommand(ShortString("D:\\UTIL\\PK.EXE a"), true, 0x0207);  // + 0x50: XMS first
  EXPECT_EQ(during.method, kMethodXms);
  // The free heap went to DOS before swapping: less to save.
  EXPECT_EQ(during.savedOwnSize, dos::pc::HeapTopParagraphs());
  EXPECT_EQ(dos::pc::BlockParagraphs(dos::pc::ProgramPsp()), full);
  RunCommand(ShortString("TOOL.EXE a"), true, 0x0207);  // + 0x40: EMS first
  EXPECT_EQ(during.method, kMethodEms);
  RunCommand(ShortString("D:\\UTIL\\PK a >NUL"), true, 0x0207);
  EXPECT_EQ(during.method, kMethodEms);
  EXPECT_EQ(during.savedOwnSize, full);  // redirection with swapping: the block stays whole
  EXPECT_EQ(during.tail, "/C D:\\UTIL\\PK a ");
  RunCommand(ShortString(""), true, 0x0207);
  EXPECT_EQ(during.method, kMethodXms);
  EXPECT_EQ(during.tail, "");

  during = DuringRun();
  RunCommand(ShortString("D:\\UTIL\\PK a | TOOL"), true, 0x0207);  // never swapped
  EXPECT_FALSE(during.ran);
  EXPECT_EQ(LastRunResult, 0);
}

std::vector<dos::u8> ConventionalMemory() {
  return std::vector<dos::u8>(dos::pc::Ptr(0x0200, 0), dos::pc::Ptr(0xA000, 0));
}

TEST_F(SwapTest, EngineFailuresLeaveQxInPlace) {
  const ShortString none, program("D:\\UTIL\\PK.EXE"), args;
  const std::uint16_t mode = 0x4247;
  ShortString name("D:\\TMP\\");
  dos::u8 error;
  dos::u16 xmsFree;
  dos::pc::XmsQueryFree(xmsFree, error);

  // A block counted by PrepareSwap is gone when swapping out.
  dos::u16 extra, largest;
  ASSERT_EQ(dos::pc::AllocateMemory(0x40, extra, largest), dos::kOk);
  ASSERT_EQ(PrepareSwap(name, mode), kMethodXms);
  EXPECT_EQ(swapParams.extraBlocks, 1);
  dos::pc::FreeMemory(extra);
  std::vector<dos::u8> before = ConventionalMemory();
  EXPECT_EQ(DoSpawn(none, none, none, args, program, mode), 0x0501);
  EXPECT_TRUE(before == ConventionalMemory());

  // The medium cannot be written.
  ASSERT_EQ(PrepareSwap(name, mode), kMethodXms);
  dos::pc::XmsFree(swapParams.handle, error);
  EXPECT_EQ(DoSpawn(none, none, none, args, program, mode), 0x0502);
  EXPECT_TRUE(before == ConventionalMemory());

  // No medium prepared.
  swapParams.method = kMethodNone;
  EXPECT_EQ(DoSpawn(none, none, none, args, program, mode), 0x0500);
  EXPECT_FALSE(during.ran);
  EXPECT_TRUE(before == ConventionalMemory());
  // Every XMS block went back.
  dos::u16 xmsFreeAfter;
  dos::pc::XmsQueryFree(xmsFreeAfter, error);
  EXPECT_EQ(xmsFreeAfter, xmsFree);
}

TEST_F(SwapTest, ChildStayingResidentEndsQx) {
  during.stayResident = true;
  EXPECT_EXIT(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), 0x0247), ::testing::ExitedWithCode(255), "");
  // Through the swap file: QX still ends with 255, and the file is gone.
  ChildEnd end = RunInChild([] { SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), 0x0244); });
  EXPECT_TRUE(end.exited && end.code == 255);
  DIR* d = opendir(testtree::Host("TMP").c_str());
  ASSERT_NE(d, nullptr);
  std::string left;
  while (dirent* e = readdir(d))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") left += e->d_name;
  closedir(d);
  EXPECT_EQ(left, "");
}

TEST_F(SwapTest, EmsOlderThanThreeIsSkipped) {
  struct Case {
    dos::u8 version;
    dos::u32 xms;
    int method;
  } cases[] = {
      {0x20, 16384, kMethodXms}, {0x29, 0, kMethodFile},    {0x30, 16384, kMethodEms},
      {0x32, 16384, kMethodEms}, {0x40, 16384, kMethodEms},
  };
  for (const Case& c : cases) {
    dos::pc::MachineProfile p = MachineWith(2048, c.xms);
    p.emsVersion = c.version;
    dos::pc::ResetMachine(p);
    during = DuringRun();
    EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), 0x0247), 0) << int(c.version);
    EXPECT_EQ(during.method, c.method) << int(c.version);
  }
}

// Size of the swap file PrepareSwap made, read through the DOS layer.
dos::u32 SwapFileSize() {
  dos::u16 h;
  if (dos::OpenFile(swapParams.swapFile, dos::kOpenRead, h) != dos::kOk) return 0xFFFFFFFF;
  dos::u32 end = 0;
  dos::SeekFile(h, 0, 2, end);
  dos::CloseFile(h);
  return end;
}

TEST_F(SwapTest, SwapFileOnANetworkDriveIsNotReservedInAdvance) {
  testtree::MakeDir("NET");
  setenv("DOSDRIVES", ("D=" + testtree::Root() + ";E=" + testtree::Host("NET") + ",remote").c_str(), 1);
  dos::ReloadDriveTable();
  EXPECT_TRUE(dos::DriveIsRemote(4));
  EXPECT_FALSE(dos::DriveIsRemote(3));
  dos::pc::ResetMachine(MachineWith(0, 0));
  const dos::u32 stream = (dos::pc::BlockParagraphs(dos::pc::ProgramPsp()) - kResidentParagraphs) * 16u;
  struct Case {
    const char* dir;
    std::uint16_t mode;
    dos::u32 size;
  } cases[] = {
      {"E:\\", 0x42C4, 0},       // network drive, 0x0200: not extended
      {"E:\\", 0x40C4, stream},  // network drive without 0x0200
      {"D:\\TMP\\", 0x42C4, stream},
      {"D:\\TMP\\", 0x41C4, 0},  // 0x0100: never reserved
  };
  const ShortString none;
  for (const Case& c : cases) {
    ShortString name(c.dir);
    ASSERT_EQ(PrepareSwap(name, c.mode), kMethodFile) << c.dir << " " << c.mode;
    EXPECT_EQ(SwapFileSize(), c.size) << c.dir << " " << c.mode;
    std::string file = swapParams.swapFile;
    during = DuringRun();
    EXPECT_EQ(DoSpawn(none, none, none, none, ShortString("D:\\UTIL\\PK.EXE"), c.mode), 0);
    EXPECT_TRUE(during.ran);
    dos::u8 attr;
    EXPECT_EQ(dos::GetAttributes(file.c_str(), attr), dos::kFileNotFound) << file;
  }
  setenv("DOSDRIVES", ("D=" + testtree::Root()).c_str(), 1);
  dos::ReloadDriveTable();
  EXPECT_FALSE(dos::DriveIsRemote(4));
}

int FilesIn(const std::string& rel) {
  DIR* d = opendir(testtree::Host(rel).c_str());
  int files = 0;
  while (dirent* e = readdir(d))
    if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) ++files;
  closedir(d);
  return files;
}

TEST_F(SwapTest, FullDiskForTheSwapFileLeavesQxAsItWas) {
  // A file size limit stands for a full disk: writes past 8 KB fail.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct Case {
    std::uint16_t mode;
    std::uint16_t result;
  } cases[] = {
      {0x0244, 0x0101},  // reserving finds the full disk: no medium
      {0x0344, 0x0502},  // not reserved: the write fails while swapping out
  };
  for (const Case& c : cases) {
    dos::pc::ResetMachine(MachineWith(0, 0));
    dos::u16 extra, largest;
    ASSERT_EQ(dos::pc::AllocateMemory(0x100, extra, largest), dos::kOk);
    for (dos::u16 i = 0; i < 0x1000; ++i) dos::pc::WriteByte(extra, i, static_cast<dos::u8>(i * 3));
    std::vector<dos::u8> before = ConventionalMemory();
    during = DuringRun();
    struct rlimit small = saved;
    small.rlim_cur = 8192;
    setrlimit(RLIMIT_FSIZE, &small);
    std::uint16_t result = SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), c.mode);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result, c.result) << c.mode;
    EXPECT_FALSE(during.ran);
    EXPECT_TRUE(before == ConventionalMemory()) << c.mode;
    EXPECT_EQ(FilesIn("TMP"), 0) << c.mode;  // the swap file is deleted
  }
  signal(SIGXFSZ, SIG_DFL);
}

TEST_F(SwapTest, PathErrorsAndBreakGiveTheirWords) {
  struct Case {
    const char* program;
    std::uint16_t result;
  } cases[] = {
      {"Q:\\X.EXE", 0x0201},
      {"D:\\NODIR\\X.EXE", 0x0202},
      {"D:\\UTIL\\PK?.EXE", 0x0203},
      {"~:\\X.EXE", 0x0204},
      {"D:\\0123456789\\0123456789\\0123456789\\0123456789\\0123456789\\0123456789\\X", 0x0205},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SwapExec(ShortString(c.program), ShortString(), 0x0247), c.result) << c.program;
  }
  EXPECT_FALSE(during.ran);
  // A child ended by Ctrl-Break: termination type 1 in the high byte.
  dos::SetEnv("ECHOARGS_SIGINT", "1");
  EXPECT_EQ(SwapExec(ShortString("D:\\UTIL\\PK.EXE"), ShortString(), 0x0247), 0x0100);
  dos::SetEnv("ECHOARGS_SIGINT", nullptr);
  EXPECT_TRUE(during.ran);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  testtree::Init();
  dos::Startup(argc, argv);
  int rc = RUN_ALL_TESTS();
  testtree::RemoveAll();
  return rc;
}
