// Directory search: wildcards on 8.3 names, attribute masks, order, ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/names/drives.h"
#include "tests/support/temp_tree.h"

namespace {

class FindTest : public DriveTest {
 protected:
  std::vector<std::string> Find(const char* pattern, u8 mask) {
    std::vector<std::string> names;
    dos::FindData f;
    u16 err = dos::FindFirst(pattern, mask, f);
    for (; err == 0; err = dos::FindNext(f)) names.push_back(f.name);
    last_ = err;
    return names;
  }
  u16 last_ = 0;
};

using Names = std::vector<std::string>;

TEST(WildcardMatch, DosRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      // clang-format off
      {"*.*", "README", true},     {"*.*", "A.ZIP", true},   {"*", "README", true},
      {"*", "A.ZIP", false},       {"*.ZIP", "A.ZIP", true}, {"*.ZIP", "A.ZI", false},
      {"A?.TXT", "AB.TXT", true},  {"A?.TXT", "A.TXT", true}, {"A?.TXT", "ABC.TXT", false},
      {"A*B.TXT", "AXX.TXT", true}, {"???", "AB", true},     {"*.Z?P", "X.ZIP", true},
      {"*.", "README", true},      {"*.", "A.B", false},     {"readme.*", "README.TXT", true},
      {"LONGFILENAME.TXT", "LONGFILE.TXT", true},
      // clang-format on
  };
  for (const Case& c : cases)
    EXPECT_EQ(dos::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// A pattern matches an entry when it matches the long name or the alias;
// on a drive without long names only the 8.3 names count.
TEST_F(FindTest, PatternsMatchLongNamesAndAliases) {
  for (TempTree* t : {&d_, &e_}) {
    t->WriteFile("Holiday Photos 2024.zip");
    t->WriteFile("secret-docs.zip");
    t->WriteFile("cat.jpeg");
    t->WriteFile("plain.zip");
  }
  struct Case {
    const char* pattern;
    Names d, e;
  } cases[] = {
      {"D:\\HOLIDAY*.ZIP", {"HOL~L0SO.ZIP"}, {}},
      {"D:\\SECRET*.ZIP", {"SEC~9KO1.ZIP"}, {}},
      {"D:\\*.JPEG", {"CAT~KYMF.JPE"}, {}},
      {"D:\\HOL~*.ZIP", {"HOL~L0SO.ZIP"}, {}},  // the alias still counts
      {"D:\\*.ZIP", {"HOL~L0SO.ZIP", "PLAIN.ZIP", "SEC~9KO1.ZIP"}, {}},
      {"D:\\PL*.*", {"PLAIN.ZIP"}, {}},
  };
  for (const Case& c : cases) {
    Names d = Find(c.pattern, 0);
    std::sort(d.begin(), d.end());
    EXPECT_EQ(d, c.d) << c.pattern;
  }
  EXPECT_TRUE(Find("E:\\HOLIDAY*.ZIP", 0).empty());
  EXPECT_EQ(Find("E:\\PL*.*", 0), (Names{"PLAIN.ZIP"}));
}

TEST_F(FindTest, MaskSelectsHiddenSystemAndDirectories) {
  d_.WriteFile("plain.txt");
  d_.WriteFile("ro.txt", "x", 0444);
  d_.WriteFile(".hidden");
  d_.MakeDir("sub");
  EXPECT_EQ(Find("D:\\*.*", 0), (Names{"PLAIN.TXT", "RO.TXT"}));
  EXPECT_EQ(last_, dos::kNoMoreFiles);
  EXPECT_EQ(Find("D:\\*.*", 0x10), (Names{"PLAIN.TXT", "RO.TXT", "SUB"}));
  EXPECT_EQ(Find("D:\\*.*", 0x02), (Names{"HID~0RF0", "PLAIN.TXT", "RO.TXT"}));
  EXPECT_EQ(Find("D:\\*.*", 0x08), Names{});  // never a volume label
  EXPECT_EQ(last_, dos::kNoMoreFiles);
}

TEST_F(FindTest, SubdirectoriesListDotEntriesAsDirectories) {
  d_.MakeDir("sub");
  d_.WriteFile("sub/a.txt");
  EXPECT_EQ(Find("D:\\SUB\\*.*", 0x10), (Names{".", "..", "A.TXT"}));
  EXPECT_EQ(Find("D:\\SUB\\*.*", 0x00), (Names{"A.TXT"}));
  EXPECT_EQ(Find("D:\\*.*", 0x10), (Names{"SUB"}));  // the root has none
  dos::FindData f;
  ASSERT_EQ(dos::FindFirst("D:\\SUB\\*.*", 0x10, f), 0);
  EXPECT_EQ(f.attr, dos::kAttrDirectory);
  EXPECT_EQ(dos::FindNext(f), 0);
  EXPECT_STREQ(f.name, "..");
  EXPECT_EQ(dos::FindNext(f), 0);
  EXPECT_EQ(f.attr, dos::kAttrArchive);
  EXPECT_EQ(f.size, 1u);
  EXPECT_NE(f.date, 0);
  EXPECT_EQ(dos::FindNext(f), dos::kNoMoreFiles);
  EXPECT_EQ(dos::FindNext(f), dos::kNoMoreFiles);
}

// Entries come in the byte order of their host names (unsigned, the
// shorter of two names first where one begins the other), also where the
// names agree in their first eight bytes.
TEST_F(FindTest, EntriesComeInHostNameOrder) {
  for (const char* name : {"z.txt", "longprefix_b.txt", "\xC3\xA4.txt", "longprefix_a.txt", "a.txt", "longpref.txt",
                           "B.TXT", "longprefix_a.txt2"})
    d_.WriteFile(name);
  std::vector<std::string> shown;
  dos::FindData f;
  for (u16 err = dos::FindFirst("D:\\*.*", 0, f); err == 0; err = dos::FindNext(f))
    shown.push_back(f.longName.empty() ? f.name : f.longName);
  const Names expected = {
      "B.TXT", "A.TXT",   "LONGPREF.TXT", "longprefix_a.txt", "longprefix_a.txt2", "longprefix_b.txt",
      "Z.TXT", "\x8E.TXT"};
  EXPECT_EQ(shown, expected);
}

TEST_F(FindTest, MissingDirectoriesAndNoMatches) {
  d_.WriteFile("a.zip");
  dos::FindData f;
  EXPECT_EQ(dos::FindFirst("D:\\NODIR\\*.*", 0, f), dos::kPathNotFound);
  EXPECT_EQ(dos::FindFirst("D:\\*.ARJ", 0, f), dos::kNoMoreFiles);
  EXPECT_EQ(dos::FindFirst("Q:\\*.*", 0, f), dos::kPathNotFound);
  EXPECT_EQ(Find("D:\\A.ZIP", 0), (Names{"A.ZIP"}));
  EXPECT_EQ(Find("a.zip", 0), (Names{"A.ZIP"}));  // relative to D:\ .
}

TEST_F(FindTest, FindsDataAndSurvivesDeletionDuringSearch) {
  for (const char* n : {"c.txt", "a.txt", "b.txt"}) d_.WriteFile(n, "12345");
  dos::FindData f;
  std::vector<std::string> seen;
  for (u16 err = dos::FindFirst("D:\\*.TXT", 0, f); err == 0; err = dos::FindNext(f)) {
    EXPECT_EQ(f.size, 5u);
    seen.push_back(f.name);
    EXPECT_EQ(dos::DeleteFile((std::string("D:\\") + f.name).c_str()), 0);
  }
  EXPECT_EQ(seen, (Names{"A.TXT", "B.TXT", "C.TXT"}));
  EXPECT_EQ(Find("D:\\*.*", 0x3F), Names{});
}

TEST_F(FindTest, PatternsWithoutAFinalNameAndDriveRelativeOnes) {
  d_.MakeDir("sub");
  d_.WriteFile("sub/a.txt");
  ASSERT_EQ(dos::ChangeDir("D:\\SUB"), 0);
  EXPECT_EQ(Find("D:*.TXT", 0), (Names{"A.TXT"}));
  EXPECT_EQ(Find("..\\*.*", 0x10), (Names{"SUB"}));
  EXPECT_EQ(Find(".", 0x10), (Names{"."}));
  EXPECT_EQ(Find("D:", 0x10), Names{});
  EXPECT_EQ(last_, dos::kNoMoreFiles);
  EXPECT_EQ(Find("D:\\SUB\\", 0x10), Names{});
}

}  // namespace

// A file the search has just shown is opened in the directory that search
// read (relative to it), also when the host renamed that directory since;
// a name the search did not show goes by its path.
TEST_F(FindTest, AShownFileOpensInTheDirectoryTheSearchRead) {
  d_.MakeDir("sub");
  d_.WriteFile("sub/a.txt", "first");
  d_.WriteFile("sub/b.txt", "other");
  dos::FindData f;
  ASSERT_EQ(dos::FindFirst("D:\\SUB\\*.TXT", 0, f), 0);
  ASSERT_EQ(std::string(f.name), "A.TXT");
  ASSERT_EQ(std::rename(d_.Path("sub").c_str(), d_.Path("old").c_str()), 0);
  u16 h = 0;
  ASSERT_EQ(dos::OpenFile("D:\\SUB\\A.TXT", 0, h), 0);
  char buf[8] = {};
  u16 got = 0;
  EXPECT_EQ(dos::ReadFile(h, buf, sizeof buf, got), 0);
  EXPECT_EQ(std::string(buf, got), "first");
  dos::CloseFile(h);
  EXPECT_NE(dos::OpenFile("D:\\SUB\\B.TXT", 0, h), 0);
}
