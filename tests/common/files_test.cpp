// Existence tests, file size, copying and moving files.
#include <string>
#include <utility>
#include <vector>

#include "common/current_dir.h"
#include "common/paths.h"
#include "dos/files/files.h"
#include "dos/pc/program_heap.h"
#include "dos/session/process.h"
#include "dos_drive_fixture.h"

namespace {

using FilesTest = DosDriveTest;

TEST_F(FilesTest, ExistenceTests) {
  Write("a.zip", "PK");
  MakeDir("sub");
  EXPECT_TRUE(FileExists("D:\\A.ZIP"));
  EXPECT_TRUE(FileExists("a.zip"));
  EXPECT_FALSE(FileExists("D:\\SUB"));
  EXPECT_FALSE(FileExists("D:\\*.ZIP"));
  EXPECT_FALSE(FileExists("D:\\?.ZIP"));
  EXPECT_FALSE(FileExists("D:\\NONE.ZIP"));
  EXPECT_FALSE(FileExists(""));

  EXPECT_TRUE(DirExists(""));
  EXPECT_TRUE(DirExists("D:\\SUB\\"));
  EXPECT_TRUE(DirExists("E:\\"));
  EXPECT_FALSE(DirExists("D:\\A.ZIP"));
  EXPECT_FALSE(DirExists("D:\\NONE"));
  // The test leaves the current drive and directory as they were.
  EXPECT_EQ(GetDir(), "D:\\");

  EXPECT_EQ(FileSizeOf("D:\\A.ZIP"), 2);
  EXPECT_EQ(FileSizeOf("D:\\NONE.ZIP"), -1);
}

TEST_F(FilesTest, CopyKeepsContentsDateAndAttributes) {
  std::string big(200000, 'x');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  Write("big.bin", big);
  MakeReadOnly("big.bin");
  ASSERT_TRUE(CopyFile("D:\\BIG.BIN", "E:\\BIG.BIN"));
  EXPECT_EQ(Read("e/big.bin"), big);
  dos::u8 attr = 0;
  ASSERT_EQ(dos::GetAttributes("E:\\BIG.BIN", attr), 0);
  EXPECT_TRUE(attr & dos::kAttrReadOnly);

  Write("empty.txt", "");
  EXPECT_TRUE(CopyFile("D:\\EMPTY.TXT", "E:\\EMPTY.TXT"));
  EXPECT_TRUE(Exists("e/empty.txt"));
  EXPECT_FALSE(CopyFile("D:\\NONE.TXT", "E:\\NONE.TXT"));
  EXPECT_FALSE(Exists("e/none.txt"));
}

TEST_F(FilesTest, NoFreeHeapMeansNoCopyAndTheSourceStays) {
  Write("a.txt", "one");
  std::vector<std::pair<dos::pc::FarPtr, dos::u32>> taken;
  for (dos::u32 size = 65536; size >= 8;) {
    dos::pc::FarPtr p;
    if (dos::pc::HeapAllocate(size, p)) {
      taken.push_back({p, size});
    } else {
      size /= 2;
    }
  }
  ASSERT_EQ(dos::pc::HeapLargestFree(), 0u);
  EXPECT_FALSE(CopyFile("D:\\A.TXT", "E:\\A.TXT"));
  MoveFile("D:\\A.TXT", "E:\\A.TXT");
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) dos::pc::HeapRelease(it->first, it->second);
  EXPECT_EQ(Read("a.txt"), "one");
  EXPECT_FALSE(Exists("e/a.txt"));
  EXPECT_TRUE(CopyFile("D:\\A.TXT", "E:\\A.TXT"));
}

TEST_F(FilesTest, MoveWithinAndAcrossDrives) {
  Write("a.txt", "one");
  EXPECT_TRUE(MoveFile("D:\\A.TXT", "E:\\A.TXT"));
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_EQ(Read("e/a.txt"), "one");

  MakeDir("dir");
  Write("b.txt", "two");
  EXPECT_TRUE(MoveFile("B.TXT", "D:\\DIR\\B.TXT"));
  EXPECT_FALSE(Exists("b.txt"));
  EXPECT_EQ(Read("dir/b.txt"), "two");
}

// A move never replaces what is at the destination, on one drive (rename)
// or across drives (copy): both files stay as they were.
TEST_F(FilesTest, MoveNeverReplacesAnExistingDestination) {
  MakeDir("dir");
  MakeDir("e/taken");
  struct Case {
    const char* src;
    const char* dst;
    const char* srcHost;
    const char* dstHost;
  } cases[] = {
      {"D:\\A.TXT", "D:\\DIR\\A.TXT", "a.txt", "dir/a.txt"},
      {"D:\\B.TXT", "E:\\B.TXT", "b.txt", "e/b.txt"},
      {"D:\\C.TXT", "E:\\TAKEN", "c.txt", "e/taken"},
  };
  for (const Case& c : cases) {
    Write(c.srcHost, "new");
    if (std::string(c.dstHost) != "e/taken") Write(c.dstHost, "old");
    EXPECT_FALSE(MoveFile(c.src, c.dst)) << c.dst;
    EXPECT_EQ(Read(c.srcHost), "new") << c.dst;
    if (std::string(c.dstHost) != "e/taken") {
      EXPECT_EQ(Read(c.dstHost), "old") << c.dst;
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/e/taken"));
}

TEST_F(FilesTest, MoveOntoItselfKeepsTheFile) {
  Write("c.txt", "three");
  MoveFile("D:\\C.TXT", "C.TXT");
  EXPECT_EQ(Read("c.txt"), "three");
  MoveFile("C.TXT", "D:\\c.txt");
  EXPECT_EQ(Read("c.txt"), "three");
}

TEST_F(FilesTest, MoveOntoItselfThroughAnotherDriveLetter) {
  Write("e/same.txt", "same");
  // D:\E and E:\ are one host directory.
  MoveFile("D:\\E\\SAME.TXT", "E:\\SAME.TXT");
  EXPECT_EQ(Read("e/same.txt"), "same");
}

TEST_F(FilesTest, MoveOfMissingSourceKeepsDestination) {
  Write("e/keep.txt", "keep");
  MoveFile("D:\\NONE.TXT", "E:\\KEEP.TXT");
  Write("keep2.txt", "keep");
  MoveFile("D:\\NONE.TXT", "D:\\KEEP2.TXT");
  EXPECT_EQ(Read("e/keep.txt"), "keep");
  EXPECT_EQ(Read("keep2.txt"), "keep");
}

TEST_F(FilesTest, RenameReportsDosErrors) {
  Write("r.txt", "r");
  EXPECT_EQ(RenameFile("D:\\R.TXT", "D:\\S.TXT"), 0);
  EXPECT_TRUE(Exists("s.txt"));
  EXPECT_NE(RenameFile("D:\\R.TXT", "D:\\T.TXT"), 0);
  DeleteFile("D:\\S.TXT");
  EXPECT_FALSE(Exists("s.txt"));
}

}  // namespace

namespace {

class LocateTest : public DosDriveTest {
 protected:
  void TearDown() override {
    dos::SetEnv("PATH", savedPath_.c_str());
    DosDriveTest::TearDown();
  }
  std::string savedPath_ = [] {
    std::string p;
    dos::GetEnv("PATH", p);
    return p;
  }();
};

TEST_F(LocateTest, AsNamedThenAlongPath) {
  MakeDir("cur");
  MakeDir("e/empty");
  Write("tools/scan.exe", "x");
  Write("cur/f-prot.exe", "x");
  Write("here.bat", "x");
  ASSERT_EQ(ChDir("D:\\CUR"), 0);
  dos::SetEnv("PATH", "E:\\EMPTY; ;D:\\TOOLS\\");

  EXPECT_EQ(LocateFile("D:\\HERE.BAT"), "D:\\HERE.BAT");
  // The current directory only where PATH names it.
  EXPECT_EQ(LocateFile("F-PROT.EXE"), "");
  EXPECT_EQ(LocateFile("E:\\EMPTY\\F-PROT.EXE"), "");
  EXPECT_EQ(LocateFile("SCAN.EXE"), "D:\\TOOLS\\SCAN.EXE");
  EXPECT_EQ(LocateFile("SCANVIR.BTM"), "");
  EXPECT_EQ(LocateFile(""), "");
  dos::SetEnv("PATH", "E:\\EMPTY;.;D:\\TOOLS\\");
  EXPECT_EQ(LocateFile("F-PROT.EXE"), ".\\F-PROT.EXE");
  EXPECT_EQ(GetDir(), "D:\\CUR");
}

}  // namespace
