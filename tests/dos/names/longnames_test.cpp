// Long-name services: short and long forms, volume flags, creation under a
// long name, and the "unsupported" answer of plain FAT drives.
#include <gtest/gtest.h>

#include <string>

#include "dos/files/files.h"
#include "dos/files/long_files.h"
#include "dos/names/drives.h"
#include "dos/names/longnames.h"
#include "tests/support/temp_tree.h"

namespace {

class LongNamesTest : public DriveTest {};

TEST_F(LongNamesTest, ShortAndLongFormsOfExistingNames) {
  d_.MakeDir("Long Directory");
  d_.WriteFile("Long Directory/Report for March.txt");
  std::string out;
  ASSERT_EQ(dos::GetShortPathName("D:\\Long Directory\\Report for March.txt", out), 0);
  EXPECT_EQ(out, "D:\\LON~PYD5\\REP~3KY2.TXT");
  ASSERT_EQ(dos::GetLongPathName("D:\\LON~PYD5\\REP~3KY2.TXT", out), 0);
  EXPECT_EQ(out, "D:\\Long Directory\\Report for March.txt");
  ASSERT_EQ(dos::ChangeDir("D:\\Long Directory"), 0);
  ASSERT_EQ(dos::GetShortPathName(".", out), 0);
  EXPECT_EQ(out, "D:\\LON~PYD5");
  ASSERT_EQ(dos::LongGetCurrentDir(0, out), 0);
  EXPECT_EQ(out, "Long Directory");
  ASSERT_EQ(dos::GetLongPathName(".", out), 0);
  EXPECT_EQ(out, "D:\\Long Directory");
  ASSERT_EQ(dos::GetLongPathName("D:\\", out), 0);
  EXPECT_EQ(out, "D:\\");
  EXPECT_EQ(dos::GetShortPathName("D:\\LON~PYD5\\MISSING.TXT", out), dos::kFileNotFound);
  EXPECT_EQ(dos::GetShortPathName("D:\\NODIR\\MISSING.TXT", out), dos::kPathNotFound);
}

TEST_F(LongNamesTest, PlainFatDrivesAnswerUnsupported) {
  std::string out;
  dos::VolumeInfo info;
  EXPECT_EQ(dos::GetShortPathName("E:\\", out), dos::kLfnUnsupported);
  EXPECT_EQ(dos::GetLongPathName("E:\\", out), dos::kLfnUnsupported);
  EXPECT_EQ(dos::GetVolumeInformation("E:\\", info), dos::kLfnUnsupported);
  EXPECT_EQ(dos::LongMakeDir("E:\\Long Name"), dos::kLfnUnsupported);
  EXPECT_EQ(dos::LongGetCurrentDir(5, out), dos::kLfnUnsupported);
  u16 h, taken;
  EXPECT_EQ(dos::LongOpenCreate("E:\\Long Name.txt", 2, 0, dos::kActionCreate, h, taken), dos::kLfnUnsupported);
  ASSERT_EQ(dos::GetVolumeInformation("D:\\", info), 0);
  EXPECT_EQ(info.flags & dos::kVolumeLongNames, dos::kVolumeLongNames);
  EXPECT_FALSE(dos::DriveHasLongNames(4));
  EXPECT_TRUE(dos::DriveHasLongNames(3));
}

TEST_F(LongNamesTest, CreateOpenReplaceUnderLongNames) {
  u16 h, taken;
  ASSERT_EQ(dos::LongOpenCreate("D:\\My Long File.Text", 2, 0, dos::kActionCreate, h, taken), 0);
  EXPECT_EQ(taken, 2);
  u16 done;
  dos::WriteFile(h, "abc", 3, done);
  dos::CloseFile(h);
  EXPECT_EQ(d_.Read("My Long File.Text"), "abc");
  EXPECT_EQ(dos::LongOpenCreate("D:\\My Long File.Text", 0, 0, dos::kActionCreate, h, taken), dos::kFileExists);
  ASSERT_EQ(dos::LongOpenCreate("D:\\my long file.text", 0, 0, dos::kActionOpen, h, taken), 0);
  EXPECT_EQ(taken, 1);
  dos::CloseFile(h);
  ASSERT_EQ(dos::LongOpenCreate("D:\\My Long File.Text", 2, 0, dos::kActionReplace, h, taken), 0);
  EXPECT_EQ(taken, 3);
  dos::CloseFile(h);
  EXPECT_EQ(d_.Read("My Long File.Text"), "");
  EXPECT_EQ(dos::LongOpenCreate("D:\\Absent.txt", 0, 0, dos::kActionOpen, h, taken), dos::kFileNotFound);
  EXPECT_EQ(dos::LongOpenCreate("D:\\No Dir\\A.txt", 2, 0, dos::kActionCreate, h, taken), dos::kPathNotFound);
  EXPECT_EQ(dos::LongOpenCreate("D:\\Bad|Name", 2, 0, dos::kActionCreate, h, taken), dos::kPathNotFound);
  ASSERT_EQ(dos::LongOpenCreate("D:\\Trailing. . ", 2, 0, dos::kActionCreate, h, taken), 0);
  dos::CloseFile(h);
  EXPECT_TRUE(d_.Exists("Trailing"));
}

TEST_F(LongNamesTest, ShortCapitalNamesAreCreatedInLowerCase) {
  // Names that fit 8.3 follow the short-name rule; long spellings stay.
  u16 h, taken;
  ASSERT_EQ(dos::LongOpenCreate("D:\\README.TXT", 2, 0, dos::kActionCreate, h, taken), 0);
  dos::CloseFile(h);
  ASSERT_EQ(dos::LongOpenCreate("D:\\Other.Txt", 2, 0, dos::kActionCreate, h, taken), 0);
  dos::CloseFile(h);
  ASSERT_EQ(dos::LongMakeDir("D:\\DOCS"), 0);
  ASSERT_EQ(dos::LongMakeDir("D:\\LONGDIRECTORY"), 0);
  EXPECT_TRUE(d_.Exists("readme.txt"));
  EXPECT_FALSE(d_.Exists("README.TXT"));
  EXPECT_TRUE(d_.Exists("Other.Txt"));
  EXPECT_TRUE(d_.Exists("docs"));
  EXPECT_TRUE(d_.Exists("LONGDIRECTORY"));
}

TEST_F(LongNamesTest, DirectoriesUnderLongNames) {
  ASSERT_EQ(dos::LongMakeDir("D:\\Program Files"), 0);
  EXPECT_TRUE(d_.Exists("Program Files"));
  EXPECT_EQ(dos::LongMakeDir("D:\\Program Files"), dos::kAccessDenied);
  ASSERT_EQ(dos::LongChangeDir("D:\\Program Files"), 0);
  std::string cur;
  dos::GetCurrentDir(0, cur);
  EXPECT_EQ(cur, "PRO~4772");
  ASSERT_EQ(dos::ChangeDir("D:\\"), 0);
  EXPECT_EQ(dos::LongRemoveDir("D:\\Program Files"), 0);
  EXPECT_FALSE(d_.Exists("Program Files"));
}

}  // namespace

namespace {

TEST_F(LongNamesTest, RenameKeepsTheLongSpellingAndNeverReplaces) {
  d_.WriteFile("12345678", "new");
  d_.WriteFile("Taken Name.txt", "old");
  ASSERT_EQ(dos::LongRenameFile("D:\\12345678", "D:\\Report for March.txt"), 0);
  EXPECT_EQ(d_.Read("Report for March.txt"), "new");
  EXPECT_FALSE(d_.Exists("12345678"));
  EXPECT_EQ(dos::LongRenameFile("D:\\Report for March.txt", "D:\\Taken Name.txt"), dos::kAccessDenied);
  EXPECT_EQ(d_.Read("Taken Name.txt"), "old");
  EXPECT_EQ(dos::LongRenameFile("D:\\Report for March.txt", "E:\\Other.txt"), dos::kLfnUnsupported);
}

}  // namespace
