// Creating and removing whole directory paths.
#include <string>

#include "common/current_dir.h"
#include "common/paths.h"
#include "dos/files/files.h"
#include "dos/names/drives.h"
#include "dos_drive_fixture.h"

namespace {

using TreesTest = DosDriveTest;

TEST_F(TreesTest, MakePathCreatesEveryLevelAndRestoresDirectories) {
  MakeDir("tmp");
  MakeDir("e/work");
  ASSERT_EQ(ChDir("E:\\WORK"), 0);
  ASSERT_EQ(ChDir("D:\\TMP"), 0);
  EXPECT_EQ(MakePath("e:\\new\\deep\\"), 0);
  EXPECT_TRUE(Exists("e/new/deep"));
  EXPECT_EQ(GetDir(), "D:\\TMP");
  EXPECT_EQ(GetDir(5), "E:\\WORK");

  EXPECT_EQ(MakePath("d:\\tmp\\new\\deep"), 0);
  EXPECT_TRUE(Exists("tmp/new/deep"));
  EXPECT_EQ(GetDir(), "D:\\TMP");

  EXPECT_EQ(MakePath("NEWDIR"), 0);
  EXPECT_TRUE(Exists("tmp/newdir"));
  EXPECT_EQ(MakePath("REL\\TWO"), 0);
  EXPECT_TRUE(Exists("tmp/rel/two"));
  EXPECT_EQ(MakePath("\\ROOTED\\X"), 0);
  EXPECT_TRUE(Exists("rooted/x"));
  EXPECT_EQ(GetDir(), "D:\\TMP");

  EXPECT_EQ(MakePath("D:\\"), 0);
  EXPECT_EQ(MakePath("\\"), 0);
  EXPECT_EQ(MakePath("D:\\TMP\\\\TWICE"), 0);
  EXPECT_TRUE(Exists("tmp/twice"));
  EXPECT_EQ(GetDir(), "D:\\TMP");
  EXPECT_EQ(MakePath(""), 3);
  EXPECT_EQ(MakePath("D:\\TMP"), 0);  // existing levels are fine
}

TEST_F(TreesTest, MakePathFailureRestoresDirectories) {
  Write("file", "x");
  MakeDir("e/work");
  ASSERT_EQ(ChDir("E:\\WORK"), 0);
  EXPECT_NE(MakePath("D:\\FILE\\SUB"), 0);
  EXPECT_EQ(GetDir(), "E:\\WORK");
  EXPECT_NE(MakePath("Q:\\X"), 0);  // unmapped drive
  EXPECT_EQ(GetDir(), "E:\\WORK");
}

TEST_F(TreesTest, RemoveTreeRemovesHiddenReadOnlyAndDeepTrees) {
  std::string deep = "victim";
  for (int i = 0; i < 14; ++i) deep += "/l" + std::to_string(i);
  MakeDir(deep);
  Write(deep + "/leaf.txt", "x");
  Write("victim/ro.txt", "x");
  MakeReadOnly("victim/ro.txt");
  Write("victim/.hidden", "x");
  Write("victim/l0/side/f.txt", "x");
  MakeDir("victim/empty");
  Write("other.txt", "keep");
  // Directories with further attribute bits are descended into as well.
  dos::SetAttributes("D:\\VICTIM\\L0", dos::kAttrHidden | dos::kAttrArchive);

  RemoveTree("D:\\VICTIM");
  EXPECT_FALSE(Exists("victim"));
  EXPECT_TRUE(Exists("other.txt"));
  EXPECT_EQ(GetDir(), "D:\\");
}

TEST_F(TreesTest, RemoveTreeOfRelativeTwoLevelPath) {
  Write("in/mtmp/a.txt", "x");
  RemoveTree("IN\\MTMP");
  EXPECT_FALSE(Exists("in/mtmp"));
  EXPECT_TRUE(Exists("in"));
}

TEST_F(TreesTest, RemoveTreeOfNothingDeletesNothing) {
  Write("a.txt", "x");
  RemoveTree("");
  RemoveTree("D:\\NONE");
  EXPECT_TRUE(Exists("a.txt"));
  EXPECT_EQ(GetDir(), "D:\\");
}

TEST_F(TreesTest, RemoveTreeRemovesLinksWithoutFollowingThem) {
  Write("outside/precious.txt", "keep");
  // A read-only, hidden file outside the tree keeps both through the link.
  ASSERT_EQ(dos::SetAttributes("D:\\OUTSIDE\\PRECIOUS.TXT", dos::kAttrHidden | dos::kAttrArchive), 0);
  MakeReadOnly("outside/precious.txt");
  MakeDir("victim/sub");
  std::filesystem::create_directory_symlink(root_ + "/outside", Host("victim/sub/link"));
  std::filesystem::create_symlink(root_ + "/outside/precious.txt", Host("victim/file.lnk"));
  RemoveTree("D:\\VICTIM");
  EXPECT_FALSE(Exists("victim"));
  EXPECT_EQ(Read("outside/precious.txt"), "keep");
  dos::u8 attr = 0;
  ASSERT_EQ(dos::GetAttributes("D:\\OUTSIDE\\PRECIOUS.TXT", attr), 0);
  EXPECT_EQ(attr, dos::kAttrReadOnly | dos::kAttrHidden | dos::kAttrArchive);

  // Given a link itself, only the link goes.
  std::filesystem::create_directory_symlink(root_ + "/outside", Host("dirlink"));
  RemoveTree("D:\\DIRLINK");
  EXPECT_FALSE(std::filesystem::is_symlink(Host("dirlink")));
  EXPECT_EQ(Read("outside/precious.txt"), "keep");
  EXPECT_EQ(GetDir(), "D:\\");
}

// A host tree can be deeper than DOS's 64 characters; the directory saved
// for restoring must come back whole.
TEST_F(TreesTest, DeepCurrentDirectoryIsRestoredWhole) {
  std::string rel, dos = "D:";
  for (int i = 0; i < 9; ++i) {
    rel += (i ? "/" : "") + std::string("level00") + std::to_string(i);
    dos += "\\LEVEL00" + std::to_string(i);
  }
  MakeDir(rel);
  ASSERT_EQ(ChDir(ShortString(dos)), 0);
  ASSERT_GT(GetDir().Length(), 67);
  EXPECT_EQ(MakePath("NEW\\SUB"), 0);
  EXPECT_TRUE(Exists(rel + "/new/sub"));
  EXPECT_EQ(GetDir(), dos.c_str());
  EXPECT_TRUE(DirExists("E:\\"));
  EXPECT_EQ(GetDir(), dos.c_str());
  RemoveTree("NEW");
  EXPECT_FALSE(Exists(rel + "/new"));
}

}  // namespace
