// Handles and file services on real files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dos/files/files.h"
#include "dos/files/handles.h"
#include "dos/names/drives.h"
#include "tests/support/temp_tree.h"

namespace {

class FilesTest : public DriveTest {};

TEST_F(FilesTest, CreateWriteSeekReadAndTruncate) {
  u16 h;
  ASSERT_EQ(dos::CreateFile("D:\\DATA.BIN", 0, h), 0);
  EXPECT_GE(h, 5);
  u16 done;
  ASSERT_EQ(dos::WriteFile(h, "hello world", 11, done), 0);
  EXPECT_EQ(done, 11);
  u32 pos;
  ASSERT_EQ(dos::SeekFile(h, 5, 0, pos), 0);
  EXPECT_EQ(pos, 5u);
  ASSERT_EQ(dos::WriteFile(h, "", 0, done), 0);  // count 0 truncates here
  ASSERT_EQ(dos::SeekFile(h, 0, 2, pos), 0);
  EXPECT_EQ(pos, 5u);
  ASSERT_EQ(dos::SeekFile(h, -2, 1, pos), 0);
  char buf[8] = {};
  ASSERT_EQ(dos::ReadFile(h, buf, 8, done), 0);
  EXPECT_EQ(std::string(buf, done), "lo");
  EXPECT_EQ(dos::CloseFile(h), 0);
  EXPECT_EQ(dos::CloseFile(h), dos::kInvalidHandle);
  EXPECT_EQ(d_.Read("data.bin"), "hello");
}

TEST_F(FilesTest, OpenModesAndReadOnlyFiles) {
  d_.WriteFile("ro.txt", "r", 0444);
  u16 h;
  EXPECT_EQ(dos::OpenFile("D:\\RO.TXT", dos::kOpenWrite, h), dos::kAccessDenied);
  EXPECT_EQ(dos::OpenFile("D:\\RO.TXT", 7, h), dos::kInvalidAccess);
  ASSERT_EQ(dos::OpenFile("D:\\RO.TXT", dos::kOpenRead, h), 0);
  u16 done;
  EXPECT_EQ(dos::WriteFile(h, "x", 1, done), dos::kAccessDenied);
  dos::CloseFile(h);
  EXPECT_EQ(dos::CreateFile("D:\\RO.TXT", 0, h), dos::kAccessDenied);
  EXPECT_EQ(dos::DeleteFile("D:\\RO.TXT"), dos::kAccessDenied);
  EXPECT_EQ(dos::SetAttributes("D:\\RO.TXT", 0), 0);
  EXPECT_EQ(dos::DeleteFile("D:\\RO.TXT"), 0);
  EXPECT_FALSE(d_.Exists("ro.txt"));
  d_.MakeDir("dir");
  EXPECT_EQ(dos::OpenFile("D:\\DIR", 0, h), dos::kAccessDenied);
}

TEST_F(FilesTest, CreateNewRefusesExistingFiles) {
  d_.WriteFile("old.txt", "keep");
  u16 h;
  EXPECT_EQ(dos::CreateNewFile("D:\\OLD.TXT", 0, h), dos::kFileExists);
  EXPECT_EQ(d_.Read("old.txt"), "keep");
  ASSERT_EQ(dos::CreateNewFile("D:\\NEW.TXT", 0, h), 0);
  dos::CloseFile(h);
}

TEST_F(FilesTest, CreateTempMakesUniqueNames) {
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    std::string name = "D:\\";
    u16 h;
    ASSERT_EQ(dos::CreateTempFile(name, dos::kAttrHidden, h), 0);
    dos::CloseFile(h);
    EXPECT_EQ(name.size(), 3u + 8u) << name;
    EXPECT_TRUE(names.insert(name).second);
    u8 attr;
    ASSERT_EQ(dos::GetAttributes(name.c_str(), attr), 0);
  }
  std::string noDir = "D:\\NODIR\\";
  u16 h;
  EXPECT_EQ(dos::CreateTempFile(noDir, 0, h), dos::kPathNotFound);
}

TEST_F(FilesTest, HandleTableLimitsAndDuplicates) {
  d_.WriteFile("f.txt", "abcdef");
  std::vector<u16> open;
  u16 h;
  while (dos::OpenFile("D:\\F.TXT", 0, h) == 0) open.push_back(h);
  EXPECT_EQ(open.size(), 15u);  // handles 5-19
  EXPECT_EQ(open.front(), 5);
  EXPECT_EQ(dos::OpenFile("D:\\F.TXT", 0, h), dos::kTooManyOpenFiles);
  for (u16 x : open) dos::CloseFile(x);

  ASSERT_EQ(dos::OpenFile("D:\\F.TXT", dos::kOpenRead | dos::kOpenNoInherit, h), 0);
  EXPECT_TRUE(dos::HandleIsNoInherit(h));
  EXPECT_GE(dos::HostFdOfHandle(h), 0);
  u16 dup;
  ASSERT_EQ(dos::DupHandle(h, dup), 0);
  char c;
  u16 done;
  dos::ReadFile(h, &c, 1, done);
  dos::ReadFile(dup, &c, 1, done);
  EXPECT_EQ(c, 'b');  // a duplicate shares the file position
  dos::CloseFile(h);
  dos::CloseFile(dup);
  EXPECT_EQ(dos::HostFdOfHandle(h), -1);
}

TEST_F(FilesTest, LowestFreeHandleAndDeviceInformation) {
  d_.WriteFile("f.txt");
  u16 a, b, c;
  ASSERT_EQ(dos::OpenFile("D:\\F.TXT", 0, a), 0);
  ASSERT_EQ(dos::OpenFile("D:\\F.TXT", 0, b), 0);
  dos::CloseFile(a);
  ASSERT_EQ(dos::OpenFile("NUL", 2, c), 0);
  EXPECT_EQ(c, a);  // the lowest free handle from 5 up
  u16 info;
  ASSERT_EQ(dos::GetDeviceInfo(b, info), 0);
  EXPECT_EQ(info, 3);  // a file on drive D:
  ASSERT_EQ(dos::GetDeviceInfo(c, info), 0);
  EXPECT_EQ(info & 0x84, 0x84);  // the NUL device
  EXPECT_FALSE(dos::HandleIsConsole(b));
  std::vector<u16> open = dos::OpenHandles();
  EXPECT_NE(std::find(open.begin(), open.end(), b), open.end());
  EXPECT_EQ(dos::GetDeviceInfo(19, info), dos::kInvalidHandle);
  dos::CloseFile(b);
  dos::CloseFile(c);
}

TEST_F(FilesTest, ForceDupRedirectsStandardOutput) {
  u16 file, saved;
  ASSERT_EQ(dos::CreateFile("D:\\OUT.TXT", 0, file), 0);
  ASSERT_EQ(dos::DupHandle(1, saved), 0);
  ASSERT_EQ(dos::ForceDupHandle(file, 1), 0);
  u16 done;
  dos::WriteFile(1, "redirected", 10, done);
  ASSERT_EQ(dos::ForceDupHandle(saved, 1), 0);
  dos::CloseFile(saved);
  dos::CloseFile(file);
  EXPECT_EQ(d_.Read("out.txt"), "redirected");
}

TEST_F(FilesTest, DateAndTimeRoundTrip) {
  u16 h;
  ASSERT_EQ(dos::CreateFile("D:\\T.TXT", 0, h), 0);
  const u16 time = (13 << 11) | (45 << 5) | 10, date = ((1994 - 1980) << 9) | (7 << 5) | 3;
  ASSERT_EQ(dos::SetFileTime(h, time, date), 0);
  u16 t, d;
  ASSERT_EQ(dos::GetFileTime(h, t, d), 0);
  EXPECT_EQ(t, time);
  EXPECT_EQ(d, date);
  dos::CloseFile(h);
}

TEST_F(FilesTest, RenameWithinAndAcrossDirectoriesAndDrives) {
  d_.MakeDir("a");
  d_.MakeDir("b");
  d_.WriteFile("a/x.txt", "1");
  d_.WriteFile("b/taken.txt", "2");
  EXPECT_EQ(dos::RenameFile("D:\\A\\X.TXT", "D:\\A\\Y.TXT"), 0);
  EXPECT_TRUE(d_.Exists("a/y.txt"));
  EXPECT_EQ(dos::RenameFile("D:\\A\\Y.TXT", "D:\\B\\Y.TXT"), 0);
  EXPECT_TRUE(d_.Exists("b/y.txt"));
  EXPECT_EQ(dos::RenameFile("D:\\B\\Y.TXT", "D:\\B\\TAKEN.TXT"), dos::kAccessDenied);
  EXPECT_EQ(dos::RenameFile("D:\\B\\Y.TXT", "E:\\Y.TXT"), dos::kNotSameDevice);
  EXPECT_EQ(dos::RenameFile("D:\\B\\NONE.TXT", "D:\\B\\Z.TXT"), dos::kFileNotFound);
  EXPECT_EQ(dos::RenameFile("D:\\B\\Y.TXT", "D:\\NODIR\\Z.TXT"), dos::kPathNotFound);
  EXPECT_TRUE(d_.Exists("b/y.txt"));
}

TEST_F(FilesTest, RenameKeepsTheCaseStyleOfTheHostName) {
  d_.WriteFile("X.UC2", "sfx");
  d_.WriteFile("low.zip", "zip");
  ASSERT_EQ(dos::RenameFile("X.UC2", "X.EXE"), 0);
  EXPECT_TRUE(d_.Exists("X.EXE"));
  ASSERT_EQ(dos::RenameFile("X.EXE", "X.UC2"), 0);
  EXPECT_EQ(d_.Read("X.UC2"), "sfx");
  ASSERT_EQ(dos::RenameFile("LOW.ZIP", "NEW.ZIP"), 0);
  EXPECT_EQ(d_.Read("new.zip"), "zip");
}

// A name longer than 8.3 finds its own long name or nothing: never another
// entry through its first 8 and 3 characters (except on a plain FAT drive,
// where DOS cuts every name).
TEST_F(FilesTest, OverlongNamesFindOnlyTheirOwnLongName) {
  d_.WriteFile("longfile.tex", "t");
  d_.WriteFile("REPORT20.ARJ", "other");
  u16 h;
  u8 attr;
  EXPECT_EQ(dos::OpenFile("D:\\LONGFILENAME.TEXT", 0, h), dos::kFileNotFound);
  EXPECT_EQ(dos::GetAttributes("D:\\REPORT2024.ARJ", attr), dos::kFileNotFound);
  EXPECT_EQ(dos::DeleteFile("D:\\REPORT2024.ARJ"), dos::kFileNotFound);
  EXPECT_EQ(d_.Read("REPORT20.ARJ"), "other");
  d_.WriteFile("report2024.arj", "mine");
  ASSERT_EQ(dos::OpenFile("D:\\REPORT2024.ARJ", 0, h), 0);
  char buf[8] = {};
  u16 done = 0;
  dos::ReadFile(h, buf, sizeof buf, done);
  dos::CloseFile(h);
  EXPECT_EQ(std::string(buf, done), "mine");
  e_.WriteFile("longfile.tex", "t");
  ASSERT_EQ(dos::OpenFile("E:\\LONGFILENAME.TEXT", 0, h), 0);
  dos::CloseFile(h);
}

// Why a file cannot be read, in words; nothing for one that can.
TEST_F(FilesTest, ReasonNotReadableSaysWhy) {
  d_.WriteFile("ok.zip");
  d_.MakeDir("dir.zip");
  ASSERT_EQ(mkfifo(d_.Path("pipe.zip").c_str(), 0600), 0);
  EXPECT_EQ(dos::ReasonNotReadable("D:\\OK.ZIP"), "");
  EXPECT_EQ(dos::ReasonNotReadable("D:\\DIR.ZIP"), "a directory");
  EXPECT_EQ(dos::ReasonNotReadable("D:\\PIPE.ZIP"), "a named pipe");
  EXPECT_EQ(dos::ReasonNotReadable("D:\\NUL"), "a device");
  EXPECT_EQ(dos::ReasonNotReadable("D:\\NONE.ZIP"), "not found");
  if (geteuid() == 0) return;  // root reads files without read permission
  d_.WriteFile("locked.zip", "x", 0);
  EXPECT_EQ(dos::ReasonNotReadable("D:\\LOCKED.ZIP"), "permission denied");
}

TEST_F(FilesTest, DirectoriesCreateRemoveAndCurrent) {
  EXPECT_EQ(dos::MakeDir("D:\\NEW"), 0);
  EXPECT_EQ(dos::MakeDir("D:\\NEW"), dos::kAccessDenied);
  EXPECT_EQ(dos::MakeDir("D:\\NO\\DEEP"), dos::kPathNotFound);
  ASSERT_EQ(dos::ChangeDir("D:\\NEW"), 0);
  EXPECT_EQ(dos::RemoveDir("D:\\NEW"), dos::kRemoveCurrentDir);
  ASSERT_EQ(dos::ChangeDir("D:\\"), 0);
  d_.WriteFile("new/f.txt");
  EXPECT_EQ(dos::RemoveDir("D:\\NEW"), dos::kAccessDenied);  // not empty
  EXPECT_EQ(dos::DeleteFile("D:\\NEW\\F.TXT"), 0);
  EXPECT_EQ(dos::RemoveDir("D:\\NEW"), 0);
  EXPECT_EQ(dos::RemoveDir("D:\\NEW"), dos::kPathNotFound);
  EXPECT_FALSE(d_.Exists("new"));
}

TEST_F(FilesTest, FreeSpaceOfMappedDrivesOnly) {
  std::uint64_t freeBytes = 0, total = 0;
  EXPECT_EQ(dos::GetFreeSpace(4, freeBytes, total), 0);
  EXPECT_GT(total, 0u);
  EXPECT_LE(freeBytes, total);
  EXPECT_EQ(dos::GetFreeSpace(17, freeBytes, total), dos::kInvalidDrive);
}

}  // namespace
