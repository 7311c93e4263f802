// DOSMACHINE read into the profile, and the machine built from it.
#include "dos/pc/profile.h"
#include <string>
#include "dos/pc/interrupts.h"
#include "dos/pc/multiplex.h"
#include "dos/session/process.h"
#include "pc_fixture.h"

using namespace dos;
using namespace dos::pc;

namespace {

TEST(ProfileTest, DefaultsModelANinetiesPc) {
  std::string problems;
  MachineProfile p = ParseProfile("", problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(p.dosMajor, 6);
  EXPECT_EQ(p.dosMinor, 22);
  EXPECT_EQ(p.conventionalKb, 640);
  EXPECT_EQ(p.emsKb, 0u);
  EXPECT_EQ(p.xmsKb, 16384u);
  EXPECT_EQ(p.shell, ShellKind::kCommand);
}

TEST(ProfileTest, ItemsAreRead) {
  std::string problems;
  MachineProfile p = ParseProfile(" dos=5.0, CONV=512,image=40,heap=64,ems=2048,xms=0,shell=4DOS:6.02,lfn=0", problems);
  EXPECT_EQ(problems, "");
  EXPECT_EQ(p.dosMajor, 5);
  EXPECT_EQ(p.dosMinor, 0);
  EXPECT_EQ(p.conventionalKb, 512);
  EXPECT_EQ(p.imageKb, 40);
  EXPECT_EQ(p.heapKb, 64);
  EXPECT_EQ(p.emsKb, 2048u);
  EXPECT_EQ(p.xmsKb, 0u);
  EXPECT_EQ(p.shell, ShellKind::k4Dos);
  EXPECT_EQ(p.shellMajor, 6);
  EXPECT_EQ(p.shellMinor, 2);
  EXPECT_FALSE(p.longNames);
  p = ParseProfile("dos=3.3,shell=ndos", problems);
  EXPECT_EQ(p.dosMinor, 30);
  EXPECT_EQ(p.shell, ShellKind::kNDos);
  EXPECT_EQ(p.shellMajor, 8);
}

TEST(ProfileTest, BadValuesKeepTheDefaultWithAMessage) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"conv=1000", "DOSMACHINE: bad value \"1000\" for conv, default used\n"},
      {"conv=32", "DOSMACHINE: bad value \"32\" for conv, default used\n"},
      {"ems=100", "DOSMACHINE: bad value \"100\" for ems, default used\n"},
      {"xms=-5", "DOSMACHINE: bad value \"-5\" for xms, default used\n"},
      {"xms=99999999999", "DOSMACHINE: bad value \"99999999999\" for xms, default used\n"},
      {"dos=six", "DOSMACHINE: bad value \"six\" for dos, default used\n"},
      {"dos=6.222", "DOSMACHINE: bad value \"6.222\" for dos, default used\n"},
      {"shell=bash", "DOSMACHINE: bad value \"bash\" for shell, default used\n"},
      {"lfn=yes", "DOSMACHINE: bad value \"yes\" for lfn, default used\n"},
      {"colour=blue", "DOSMACHINE: unknown item \"colour\", ignored\n"},
      {"ems", "DOSMACHINE: item \"ems\" has no value, ignored\n"},
  };
  const MachineProfile defaults;
  for (const Case& c : cases) {
    std::string problems;
    MachineProfile p = ParseProfile(c.text, problems);
    EXPECT_EQ(problems, c.message) << c.text;
    EXPECT_EQ(p.conventionalKb, defaults.conventionalKb);
    EXPECT_EQ(p.emsKb, defaults.emsKb);
    EXPECT_EQ(p.xmsKb, defaults.xmsKb);
    EXPECT_EQ(p.dosMajor, defaults.dosMajor);
    EXPECT_EQ(p.shell, defaults.shell);
    EXPECT_EQ(p.longNames, defaults.longNames);
  }
  // Good items next to a bad one still count.
  std::string problems;
  MachineProfile p = ParseProfile("ems=7,xms=64", problems);
  EXPECT_EQ(p.xmsKb, 64u);
  EXPECT_EQ(p.emsKb, 0u);
}

TEST(MultiplexTest, ShellCheckAnswersAsTheProfileSays) {
  MachineProfile p;
  struct Case {
    ShellKind shell;
    u16 ax, answer;
  } cases[] = {
      {ShellKind::kCommand, 0xD44D, 0xD44D}, {ShellKind::kCommand, 0xE44D, 0xE44D}, {ShellKind::k4Dos, 0xD44D, 0x44DD},
      {ShellKind::k4Dos, 0xE44D, 0xE44D},    {ShellKind::kNDos, 0xE44D, 0x44EE},    {ShellKind::kNDos, 0xD44D, 0xD44D},
  };
  for (const Case& c : cases) {
    p.shell = c.shell;
    p.shellMajor = 7;
    p.shellMinor = 50;
    ResetMachine(p);
    u16 bx = 0;
    EXPECT_EQ(MultiplexShellCheck(c.ax, bx), c.answer);
    if (c.answer != c.ax) {
      EXPECT_EQ(bx, 0x3207);  // BL major, BH minor
    }
  }
}

TEST(ProfileTest, ResetWithTheCurrentProfileKeepsIt) {
  MachineProfile p;
  p.emsKb = 256;
  p.heapKb = 40;
  ResetMachine(p);
  ResetMachine(Profile());
  EXPECT_EQ(Profile().emsKb, 256u);
  EXPECT_EQ(Profile().heapKb, 40);
}

TEST(ProfileTest, ResetAppliesTheDosVersion) {
  MachineProfile p;
  p.dosMajor = 5;
  p.dosMinor = 0;
  ResetMachine(p);
  u8 major, minor;
  GetVersion(major, minor);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 0);
  ResetMachine(MachineProfile{});
  GetVersion(major, minor);
  EXPECT_EQ(major, 6);
  EXPECT_EQ(minor, 22);
}

TEST(ProfileTest, EmsVersionIsWhatInt67hReports) {
  struct Case {
    const char* text;
    u8 version;
    bool bad;
  } cases[] = {
      {"emsver=3.2", 0x32, false}, {"emsver=4.0", 0x40, false}, {"emsver=3", 0x30, false},
      {"emsver=2.5", 0x25, false}, {"emsver=3.25", 0x40, true}, {"emsver=10.0", 0x40, true},
      {"emsver=0.9", 0x40, true},  {"emsver=x", 0x40, true},    {"emsver=3.", 0x40, true},
  };
  for (const Case& c : cases) {
    std::string problems;
    MachineProfile p = ParseProfile(c.text, problems);
    EXPECT_EQ(p.emsVersion, c.version) << c.text;
    EXPECT_EQ(!problems.empty(), c.bad) << c.text << problems;
    p.emsKb = 256;
    ResetMachine(p);
    Regs r;
    r.ax = 0x4600;
    Interrupt(0x67, r);
    EXPECT_EQ(r.ax, c.version) << c.text;  // AH 0, AL the BCD version
  }
  ResetMachine(MachineProfile{});
}

}  // namespace
