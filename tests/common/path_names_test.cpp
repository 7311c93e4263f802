// Taking path names apart and joining them.
#include <gtest/gtest.h>

#include "common/paths.h"

namespace {

TEST(PathNames, StripTrailingBackslash) {
  EXPECT_EQ(StripTrailingBackslash("D:\\"), "D:\\");
  EXPECT_EQ(StripTrailingBackslash("\\"), "\\");
  EXPECT_EQ(StripTrailingBackslash("D:\\TMP\\\\"), "D:\\TMP\\");
  EXPECT_EQ(StripTrailingBackslash("D:\\TMP\\"), "D:\\TMP");
  EXPECT_EQ(StripTrailingBackslash(""), "");
}

TEST(PathNames, JoinPath) {
  struct Case {
    const char *dir, *name, *result;
  } cases[] = {
      // clang-format off
      {"", "A.ZIP", "A.ZIP"},           {"D:\\TMP", "", "D:\\TMP"},        {"", "", ""},
      {"D:\\TMP\\\\", "A", "D:\\TMP\\A"}, {"D:\\TMP\\", "A.ZIP", "D:\\TMP\\A.ZIP"},
      {"D:\\", "A.ZIP", "D:\\A.ZIP"},   {"D:", "A.ZIP", "D:\\A.ZIP"},      {"\\", "A", "\\A"},
      {"TMP", "A", "TMP\\A"},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(JoinPath(c.dir, c.name), c.result) << c.dir << " + " << c.name;
  const ShortString longDir(std::string(250, 'D'));
  EXPECT_EQ(JoinPath(longDir, "ABCDEFGH").Length(), 255);
}

TEST(PathNames, Parts) {
  struct Case {
    const char *path, *name, *dir, *base, *ext;
  } cases[] = {
      {"D:\\DIR\\A.ZIP", "A.ZIP", "D:\\DIR", "A", ".ZIP"},
      {"D:\\A.ZIP", "A.ZIP", "D:\\", "A", ".ZIP"},
      {"D:A.ZIP", "A.ZIP", "D:", "A", ".ZIP"},
      {"A.ZIP", "A.ZIP", "", "A", ".ZIP"},
      {"\\NAME", "NAME", "\\", "NAME", ""},
      {"D:\\DIR.X\\FILE", "FILE", "D:\\DIR.X", "FILE", ""},
      {"ARC.TAR.GZ", "ARC.TAR.GZ", "", "ARC.TAR", ".GZ"},
      {"X\\ARC.", "ARC.", "X", "ARC", "."},
      {"D:\\LONGERNAME.TEXT", "LONGERNAME.T", "D:\\", "LONGERNA", ".T"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameOf(c.path), c.name) << c.path;
    EXPECT_EQ(DirOf(c.path), c.dir) << c.path;
    EXPECT_EQ(BaseOf(c.path), c.base) << c.path;
    EXPECT_EQ(ExtOf(c.path), c.ext) << c.path;
  }
  EXPECT_EQ(NameOf("D:\\X\\ABCDEFGHIJKLMN").Capacity(), 12);
  EXPECT_EQ(DirOf(ShortString(std::string(70, 'A') + "\\B")).Length(), 67);
  EXPECT_EQ(LastCharPos('\\', "A\\B\\C"), 4);
  EXPECT_EQ(LastCharPos('X', "ABC"), 0);
}

}  // namespace
