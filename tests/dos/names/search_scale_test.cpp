// What the work for large, busy and deep directories could break: a search
// works from one listing yet reports only files that still exist, and opens
// see files that appeared after the listing was read; remembered directory
// paths follow directories that the host removes or renames; paths of more
// than 20 components.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/names/drives.h"
#include "tests/support/temp_tree.h"

namespace {

class SearchScaleTest : public DriveTest {};

std::vector<std::string> FindAll(const char* pattern) {
  std::vector<std::string> names;
  dos::FindData f;
  for (u16 err = dos::FindFirst(pattern, 0x16, f); err == 0; err = dos::FindNext(f)) names.push_back(f.name);
  return names;
}

bool Opens(const char* name) {
  u16 h;
  if (dos::OpenFile(name, 0, h) != 0) return false;
  dos::CloseFile(h);
  return true;
}

TEST_F(SearchScaleTest, FilesAddedOrRemovedDuringASearch) {
  char name[32];
  for (int i = 0; i < 40; ++i) {
    snprintf(name, sizeof name, "file%02d.txt", i);
    d_.WriteFile(name);
  }
  dos::FindData f;
  ASSERT_EQ(dos::FindFirst("D:\\*.TXT", 0, f), 0);
  EXPECT_STREQ(f.name, "FILE00.TXT");
  ASSERT_EQ(unlink(d_.Path("file20.txt").c_str()), 0);  // removed before the search reaches it
  d_.WriteFile("added.txt");                            // added while it runs
  std::vector<std::string> seen{f.name};
  while (dos::FindNext(f) == 0) {
    seen.push_back(f.name);
    EXPECT_TRUE(Opens(("D:\\" + seen.back()).c_str())) << seen.back();
  }
  EXPECT_EQ(seen.size(), 39u);  // one listing: no ADDED.TXT, and no FILE20.TXT
  for (const std::string& s : seen) EXPECT_NE(s, "FILE20.TXT");
  // The added file is there for an open and for the next search; the
  // removed one is gone for both.
  EXPECT_TRUE(Opens("D:\\ADDED.TXT"));
  EXPECT_FALSE(Opens("D:\\FILE20.TXT"));
  std::vector<std::string> next = FindAll("D:\\*.TXT");
  EXPECT_EQ(next.size(), 40u);
  EXPECT_EQ(next.front(), "ADDED.TXT");
}

// A search for names only takes its entries from the listing: directories
// stay out unless asked for, and an entry removed meanwhile still comes,
// but does not open.
TEST_F(SearchScaleTest, NamesOnlySearchTakesTheListing) {
  d_.WriteFile("a.txt");
  d_.WriteFile("b.txt");
  d_.MakeDir("sub.txt");
  dos::FindData f;
  ASSERT_EQ(dos::FindFirst("D:\\*.TXT", 0x2F, f, true), 0);
  EXPECT_STREQ(f.name, "A.TXT");
  ASSERT_EQ(unlink(d_.Path("b.txt").c_str()), 0);
  ASSERT_EQ(dos::FindNext(f), 0);
  EXPECT_STREQ(f.name, "B.TXT");
  EXPECT_FALSE(Opens("D:\\B.TXT"));
  u8 attr;
  EXPECT_EQ(dos::GetAttributes("D:\\B.TXT", attr), dos::kFileNotFound);
  EXPECT_EQ(dos::FindNext(f), dos::kNoMoreFiles);
  // Without hidden and system in the mask every entry is still checked.
  ASSERT_EQ(dos::FindFirst("D:\\*.TXT", 0, f, true), 0);
  EXPECT_STREQ(f.name, "A.TXT");
  EXPECT_EQ(dos::FindNext(f), dos::kNoMoreFiles);
}

// The text of the file a name opens, "" when it does not open.
std::string OpenedText(const char* name) {
  u16 h, done = 0;
  char buf[16];
  if (dos::OpenFile(name, 0, h) != 0) return "";
  dos::ReadFile(h, buf, sizeof buf, done);
  dos::CloseFile(h);
  return std::string(buf, done);
}

// A file a search has just shown opens from the search's own entry, but
// only while its name still means that entry: after the current directory
// moved, the same relative name opens the file there; after the layer
// renamed the entry, the name is not found.
TEST_F(SearchScaleTest, AShownEntryOpensOnlyWhileItsNameMeansIt) {
  d_.MakeDir("one");
  d_.MakeDir("two");
  d_.WriteFile("one/a.txt", "1");
  d_.WriteFile("two/a.txt", "2");
  d_.WriteFile("one/noext", "3");
  ASSERT_EQ(dos::ChangeDir("D:\\TWO"), 0);  // both paths resolved before the search
  ASSERT_EQ(dos::ChangeDir("D:\\ONE"), 0);
  dos::FindData f;
  ASSERT_EQ(dos::FindFirst("*.*", 0x2F, f, true), 0);
  ASSERT_STREQ(f.name, "A.TXT");
  EXPECT_EQ(OpenedText("A.TXT"), "1");
  ASSERT_EQ(dos::ChangeDir("D:\\TWO"), 0);
  EXPECT_EQ(OpenedText("A.TXT"), "2");
  ASSERT_EQ(dos::ChangeDir("D:\\ONE"), 0);
  ASSERT_EQ(dos::FindNext(f), 0);
  ASSERT_STREQ(f.name, "NOEXT");
  EXPECT_EQ(OpenedText("NOEXT."), "3");
  ASSERT_EQ(dos::FindFirst("D:\\ONE\\*.TXT", 0x2F, f, true), 0);
  ASSERT_STREQ(f.name, "A.TXT");
  ASSERT_EQ(dos::RenameFile("D:\\ONE\\A.TXT", "D:\\ONE\\B.TXT"), 0);
  EXPECT_EQ(OpenedText("D:\\ONE\\A.TXT"), "");
  EXPECT_EQ(OpenedText("D:\\ONE\\B.TXT"), "1");
}

TEST_F(SearchScaleTest, PathsOfMoreThanTwentyComponents) {
  std::string host, dos = "D:";
  for (int i = 1; i <= 24; ++i) {
    char part[8];
    snprintf(part, sizeof part, "l%02d", i);
    host += (host.empty() ? "" : "/") + std::string(part);
    d_.MakeDir(host);
    dos += "\\" + std::string(part);
  }
  d_.WriteFile(host + "/deep.txt", "deep");
  EXPECT_EQ(FindAll((dos + "\\*.*").c_str()), (std::vector<std::string>{".", "..", "DEEP.TXT"}));
  EXPECT_TRUE(Opens((dos + "\\DEEP.TXT").c_str()));
  u16 h;
  ASSERT_EQ(dos::CreateFile((dos + "\\MADE.TXT").c_str(), 0, h), 0);
  dos::CloseFile(h);
  EXPECT_TRUE(d_.Exists(host + "/made.txt"));
  ASSERT_EQ(dos::ChangeDir(dos.c_str()), 0);
  std::string cur;
  dos::GetCurrentDir(0, cur);
  EXPECT_EQ(cur.size(), 24u * 4 - 1);
  EXPECT_TRUE(Opens("DEEP.TXT"));
  EXPECT_EQ(dos::ChangeDir("D:\\"), 0);
  // A directory in the middle renamed on the host: the old path is gone,
  // the new one works, and the old name works again once it is back.
  ASSERT_EQ(rename(d_.Path("l01/l02/l03").c_str(), d_.Path("l01/l02/moved").c_str()), 0);
  EXPECT_FALSE(Opens((dos + "\\DEEP.TXT").c_str()));
  dos::FindData f;
  EXPECT_EQ(dos::FindFirst((dos + "\\*.*").c_str(), 0, f), dos::kPathNotFound);
  std::string moved = dos;
  moved.replace(moved.find("L03") != std::string::npos ? moved.find("L03") : moved.find("l03"), 3, "MOVED");
  EXPECT_TRUE(Opens((moved + "\\DEEP.TXT").c_str()));
  ASSERT_EQ(rename(d_.Path("l01/l02/moved").c_str(), d_.Path("l01/l02/l03").c_str()), 0);
  EXPECT_TRUE(Opens((dos + "\\DEEP.TXT").c_str()));
}

// A file the host replaced by a directory of the same name (or back) is
// seen as what it is now, also when its directory's listing is held.
TEST_F(SearchScaleTest, AnEntryThatChangedKindIsReadAfresh) {
  d_.WriteFile("thing");
  EXPECT_TRUE(Opens("D:\\THING"));
  ASSERT_EQ(unlink(d_.Path("thing").c_str()), 0);
  d_.MakeDir("thing");
  EXPECT_FALSE(Opens("D:\\THING"));  // a directory does not open as a file
  EXPECT_EQ(dos::ChangeDir("D:\\THING"), 0);
  EXPECT_EQ(dos::ChangeDir("D:\\"), 0);
}

// A directory removed through the layer and made again by the host, under
// another spelling: its path leads to the new one.
TEST_F(SearchScaleTest, ARemovedDirectoryIsForgotten) {
  d_.MakeDir("sub");
  d_.WriteFile("sub/a.txt");
  EXPECT_TRUE(Opens("D:\\SUB\\A.TXT"));
  ASSERT_EQ(dos::DeleteFile("D:\\SUB\\A.TXT"), 0);
  ASSERT_EQ(dos::RemoveDir("D:\\SUB"), 0);
  d_.MakeDir("Sub");
  d_.WriteFile("Sub/b.txt");
  EXPECT_TRUE(Opens("D:\\SUB\\B.TXT"));
  EXPECT_EQ(FindAll("D:\\SUB\\*.*").size(), 3u);  // ".", ".." and B.TXT
}

}  // namespace
