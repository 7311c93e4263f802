// Attributes: read-only from the owner write bit, hidden/system/archive in
// user.DOSATTRIB, dot-names hidden without it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <string>

#include "dos/files/attributes.h"
#include "dos/files/files.h"
#include "dos/files/find.h"
#include "tests/support/temp_tree.h"

namespace {

class AttributesTest : public DriveTest {
 protected:
  u8 Attr(const char* name) {
    u8 a = 0xFF;
    EXPECT_EQ(dos::GetAttributes(name, a), 0) << name;
    return a;
  }
};

TEST_F(AttributesTest, DefaultsFromTheHost) {
  d_.WriteFile("plain.txt");
  d_.WriteFile("ro.txt", "x", 0444);
  d_.WriteFile(".dot");
  d_.MakeDir("dir");
  chmod(d_.Path("dir").c_str(), 0555);
  EXPECT_EQ(Attr("D:\\PLAIN.TXT"), dos::kAttrArchive);
  EXPECT_EQ(Attr("D:\\RO.TXT"), dos::kAttrArchive | dos::kAttrReadOnly);
  EXPECT_EQ(Attr("D:\\.dot"), dos::kAttrArchive | dos::kAttrHidden);
  EXPECT_EQ(Attr("D:\\DIR"), dos::kAttrDirectory);  // directories never read-only
  u8 a;
  EXPECT_EQ(dos::GetAttributes("D:\\NONE.TXT", a), dos::kFileNotFound);
  EXPECT_EQ(dos::GetAttributes("D:\\NODIR\\NONE.TXT", a), dos::kPathNotFound);
}

TEST_F(AttributesTest, ReadOnlyChangesTheOwnerWriteBit) {
  d_.WriteFile("f.txt");
  ASSERT_EQ(dos::SetAttributes("D:\\F.TXT", dos::kAttrReadOnly | dos::kAttrArchive), 0);
  struct stat st;
  stat(d_.Path("f.txt").c_str(), &st);
  EXPECT_FALSE(st.st_mode & S_IWUSR);
  ASSERT_EQ(dos::SetAttributes("D:\\F.TXT", dos::kAttrArchive), 0);
  stat(d_.Path("f.txt").c_str(), &st);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  d_.MakeDir("dir");
  ASSERT_EQ(dos::SetAttributes("D:\\DIR", dos::kAttrReadOnly), 0);
  stat(d_.Path("dir").c_str(), &st);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_EQ(dos::SetAttributes("D:\\F.TXT", dos::kAttrVolume), dos::kAccessDenied);
}

TEST_F(AttributesTest, HiddenAndSystemLiveInTheXattr) {
  if (!UserXattrsSupported(d_.root())) GTEST_SKIP() << "no user xattrs under /tmp";
  d_.WriteFile("f.txt");
  ASSERT_EQ(dos::SetAttributes("D:\\F.TXT", dos::kAttrHidden | dos::kAttrSystem), 0);
  char buf[32] = {};
  ssize_t n = getxattr(d_.Path("f.txt").c_str(), "user.DOSATTRIB", buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "0x6");
  EXPECT_EQ(Attr("D:\\F.TXT"), dos::kAttrHidden | dos::kAttrSystem);
  // A hidden file is found only when the mask asks for hidden entries.
  dos::FindData f;
  EXPECT_EQ(dos::FindFirst("D:\\*.*", 0, f), dos::kNoMoreFiles);
  EXPECT_EQ(dos::FindFirst("D:\\*.*", 0x04, f), dos::kNoMoreFiles);
  EXPECT_EQ(dos::FindFirst("D:\\*.*", 0x06, f), 0);
  // A stored value decides over the dot rule.
  d_.WriteFile(".shown");
  setxattr(d_.Path(".shown").c_str(), "user.DOSATTRIB", "0x20", 4, 0);
  EXPECT_EQ(Attr("D:\\.shown"), dos::kAttrArchive);
}

TEST(DosAttribBlob, TextAndBinaryForms) {
  u8 a = 0;
  const unsigned char text[] = "0x22";
  EXPECT_TRUE(dos::ParseDosAttribBlob(text, 4, a));
  EXPECT_EQ(a, 0x22);
  EXPECT_TRUE(dos::ParseDosAttribBlob(text, 5, a));  // with its NUL
  EXPECT_EQ(a, 0x22);
  // Binary version 4 after an empty text part: version, level, valid flags,
  // attribute word, times.
  const unsigned char v4[] = {0, 4, 0, 4, 0, 1, 0, 0, 0, 0x26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(dos::ParseDosAttribBlob(v4, sizeof v4, a));
  EXPECT_EQ(a, 0x26);
  // Text part followed by a version 1 body (attribute first).
  const unsigned char v1[] = {'0', 'x', '2', 0, 1, 0, 1, 0, 0x02, 0, 0, 0};
  EXPECT_TRUE(dos::ParseDosAttribBlob(v1, sizeof v1, a));
  EXPECT_EQ(a, 0x02);
  const unsigned char junk[] = {'z', 'z'};
  EXPECT_FALSE(dos::ParseDosAttribBlob(junk, sizeof junk, a));
  EXPECT_FALSE(dos::ParseDosAttribBlob(text, 2, a));
}

}  // namespace
