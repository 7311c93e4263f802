// Critical errors: a write to a read-only file system asks the handler;
// fail returns error 19, ignore pretends success, retry tries again.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <string>

#include "dos/files/critical.h"
#include "dos/files/files.h"
#include "dos/names/drive_table.h"
#include "dos/names/drives.h"
#include "tests/support/temp_tree.h"

namespace {

int g_calls = 0;
dos::CriticalAnswer g_answer = dos::CriticalAnswer::kFail;
dos::u8 g_drive = 0xFF;
dos::u16 g_code = 0;
bool g_write = false;

dos::CriticalAnswer Record(dos::u8 drive, dos::u16 code, bool isWrite) {
  ++g_calls;
  g_drive = drive;
  g_code = code;
  g_write = isWrite;
  // Retry once, then fail, so a retry cannot loop for ever.
  if (g_answer == dos::CriticalAnswer::kRetry && g_calls > 1) return dos::CriticalAnswer::kFail;
  return g_answer;
}

// A read-only file system mounted on a temporary directory as drive R:.
class CriticalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mount_ = t_.Path("ro");
    t_.MakeDir("ro");
    if (mount("tmpfs", mount_.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
      GTEST_SKIP() << "cannot mount a read-only file system here";
    mounted_ = true;
    std::string spec = "R=" + mount_;
    setenv("DOSDRIVES", spec.c_str(), 1);
    dos::ReloadDriveTable();
    g_calls = 0;
    dos::SetCriticalErrorHandler(Record);
  }
  void TearDown() override {
    dos::SetCriticalErrorHandler(nullptr);
    if (mounted_) umount(mount_.c_str());
    unsetenv("DOSDRIVES");
    dos::ReloadDriveTable();
  }
  TempTree t_;
  std::string mount_;
  bool mounted_ = false;
};

TEST_F(CriticalTest, FailReturnsWriteProtect) {
  g_answer = dos::CriticalAnswer::kFail;
  u16 h;
  EXPECT_EQ(dos::CreateFile("R:\\NEW.TXT", 0, h), dos::kWriteProtect);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_drive, 'R' - 'A');
  EXPECT_EQ(g_code, dos::kWriteProtect);
  EXPECT_TRUE(g_write);
  EXPECT_EQ(dos::MakeDir("R:\\DIR"), dos::kWriteProtect);
}

TEST_F(CriticalTest, IgnorePretendsSuccessAndRetryRepeats) {
  g_answer = dos::CriticalAnswer::kIgnore;
  EXPECT_EQ(dos::MakeDir("R:\\DIR"), 0);
  g_answer = dos::CriticalAnswer::kRetry;
  g_calls = 0;
  EXPECT_EQ(dos::MakeDir("R:\\DIR"), dos::kWriteProtect);
  EXPECT_EQ(g_calls, 2);
}

TEST(CriticalNoHandler, FailsWithoutAsking) {
  dos::u16 code;
  EXPECT_TRUE(dos::IsCriticalErrno(EROFS, true, code));
  EXPECT_EQ(code, dos::kWriteProtect);
  EXPECT_TRUE(dos::IsCriticalErrno(ENOMEDIUM, false, code));
  EXPECT_EQ(code, dos::kNotReady);
  EXPECT_TRUE(dos::IsCriticalErrno(EIO, true, code));
  EXPECT_EQ(code, dos::kWriteFault);
  EXPECT_FALSE(dos::IsCriticalErrno(ENOENT, false, code));
  EXPECT_EQ(dos::RaiseCriticalError(2, dos::kNotReady, false), dos::CriticalAnswer::kFail);
}

}  // namespace
