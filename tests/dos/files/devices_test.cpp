// Devices in every directory, and where printer output goes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "dos/files/devices.h"
#include "dos/files/files.h"
#include "tests/support/temp_tree.h"

namespace {

class DevicesTest : public DriveTest {};

TEST_F(DevicesTest, NulInEveryExistingDirectoryWithAnyExtension) {
  d_.MakeDir("x");
  for (const char* name : {"NUL", "nul.txt", "D:\\X\\NUL", "D:\\X\\NUL.ZIP"}) {
    u16 h;
    ASSERT_EQ(dos::CreateFile(name, 0, h), 0) << name;
    u16 done;
    EXPECT_EQ(dos::WriteFile(h, "gone", 4, done), 0);
    EXPECT_EQ(done, 4);
    char c;
    EXPECT_EQ(dos::ReadFile(h, &c, 1, done), 0);
    EXPECT_EQ(done, 0);
    u16 info;
    dos::GetDeviceInfo(h, info);
    EXPECT_EQ(info & 0x84, 0x84);
    dos::CloseFile(h);
    u8 attr;
    EXPECT_EQ(dos::GetAttributes(name, attr), 0) << name;
  }
  u16 h;
  // Like DOS: "dir\NUL" exists only when dir does.
  EXPECT_EQ(dos::OpenFile("D:\\NODIR\\NUL", 1, h), dos::kPathNotFound);
  EXPECT_FALSE(d_.Exists("nul.txt"));
}

TEST_F(DevicesTest, PrinterGoesToTheDosprnFile) {
  std::string target = d_.Path("printed.txt");
  setenv("DOSPRN", target.c_str(), 1);
  u16 h;
  ASSERT_EQ(dos::OpenFile("PRN", 1, h), 0);
  u16 done;
  dos::WriteFile(h, "line\r\n", 6, done);
  dos::CloseFile(h);
  dos::WriteFile(4, "std\r\n", 5, done);
  dos::ClosePrinter();
  unsetenv("DOSPRN");
  EXPECT_EQ(d_.Read("printed.txt"), "line\r\nstd\r\n");
}

TEST_F(DevicesTest, PrinterCommandGetsWordsNotAShell) {
  // The command is split at blanks and run directly: ";" and ">" stay part
  // of a plain argument, so cp makes one file of that very name.
  std::string cmd = "|cp /dev/stdin " + d_.Path("a;b>c");
  setenv("DOSPRN", cmd.c_str(), 1);
  u16 h;
  ASSERT_EQ(dos::OpenFile("PRN.TXT", 1, h), 0);
  u16 done;
  dos::WriteFile(h, "through a pipe", 14, done);
  dos::CloseFile(h);
  dos::ClosePrinter();
  unsetenv("DOSPRN");
  EXPECT_EQ(d_.Read("a;b>c"), "through a pipe");
  EXPECT_FALSE(d_.Exists("a"));
}

}  // namespace
