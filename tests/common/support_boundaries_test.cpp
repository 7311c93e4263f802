// A second, independent look at the support library: string boundary rules,
// capacities, taking path names apart and joining them, finding files, and
// the directory and file operations on a scratch drive.
#include <gtest/gtest.h>

#include <string>

#include "common/current_dir.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/files.h"
#include "dos/names/drives.h"
#include "dos/session/process.h"
#include "dos_drive_fixture.h"

namespace {

ShortString Raw(std::string_view bytes, int capacity = 255) { return ShortString(bytes, capacity); }

TEST(ShortStringLimits, AssignmentAndConcatenationCutSilently) {
  ShortString ext(4);
  ext = ".ZIPX";
  EXPECT_EQ(ext, ".ZIP");
  ShortString name(8);
  name = ShortString("ABCDEFGHIJ");
  EXPECT_EQ(name, "ABCDEFGH");
  EXPECT_EQ(name.Capacity(), 8);
  // Concatenation of a short-capacity value still holds up to 255.
  const ShortString dir(std::string(60, 'D'), 67);
  const ShortString joined = dir + std::string(20, 'N');
  EXPECT_EQ(joined.Length(), 80);
  EXPECT_EQ((ShortString(std::string(250, 'A')) + "0123456789").Length(), 255);
}

TEST(ShortStringLimits, FindTextAndCopyText) {
  struct Find {
    std::string sub, s;
    int pos;
  } finds[] = {{"", "ABC", 0},
               {"ABC", "ABC", 1},
               {"ABCDE", "ABCD", 0},
               {std::string("\0\x06", 2),
                std::string("A\0\x06"
                            "B",
                            4),
                2},
               {"SIG", "SIGXSIG", 1},
               {"a", "A", 0},
               {"\xFE", "A\xFE\xFE", 2},
               {"CD", "ABCD", 3},
               {"D", "ABCD", 4},
               {"ABD", "ABCABD", 4}};
  for (const Find& f : finds) EXPECT_EQ(FindText(Raw(f.sub), Raw(f.s)), f.pos) << f.sub << " in " << f.s;

  struct Copy {
    int index, count;
    const char* result;
  } copies[] = {{-3, 2, "AB"}, {0, 1, "A"}, {4, 1, "D"},  {5, 3, ""},
                {2, 0, ""},    {2, -5, ""}, {2, 2, "BC"}, {3, 99, "CD"}};
  for (const Copy& c : copies) EXPECT_EQ(CopyText("ABCD", c.index, c.count), c.result) << c.index << "," << c.count;
}

TEST(ShortStringLimits, DeleteAndInsert) {
  struct Del {
    int index, count;
    const char* result;
  } dels[] = {{0, 2, "BCD"}, {3, 10, "AB"}, {5, 1, "ABCD"}, {-2, 4, "BCD"}, {-2, 3, "ABCD"},
              {2, 2, "AD"},  {1, 3, "D"},   {4, 0, "ABCD"}, {3, 2, "AB"}};
  for (const Del& d : dels) {
    ShortString s("ABCD");
    DeleteText(s, d.index, d.count);
    EXPECT_EQ(s, d.result) << d.index << "," << d.count;
  }
  struct Ins {
    const char* sub;
    int capacity, index;
    const char* result;
  } inss[] = {{"XY", 5, 3, "ABXYC"}, {"XY", 5, 9, "ABCDX"}, {"XY", 8, -4, "XYABCD"}, {"XY", 4, 5, "ABCD"},
              {"XY", 3, 4, "ABCD"},  {"XYZ", 2, 1, "XY"},   {"", 8, 1, "ABCD"},      {"X", 255, 2, "AXBCD"}};
  for (const Ins& i : inss) {
    ShortString s("ABCD");
    InsertText(i.sub, s, i.capacity, i.index);
    EXPECT_EQ(s, i.result) << i.sub << " cap " << i.capacity << " at " << i.index;
  }
}

TEST(ShortStringLimits, AppendStopsAtTheFullString) {
  ShortString s(std::string(254, 'A'));
  AppendChar(s, 'B');
  EXPECT_EQ(s.Length(), 255);
  EXPECT_EQ(s[255], 'B');
  AppendChar(s, 'C');
  EXPECT_EQ(s.Length(), 255);
  EXPECT_EQ(s[255], 'B');
  ShortString t(std::string(250, 'A'));
  AppendText(t, "123456789");
  EXPECT_EQ(t.Length(), 255);
  EXPECT_EQ(CopyText(t, 251, 5), "12345");
}

TEST(ShortStringLimits, CaseFoldingOfCodePage437) {
  const unsigned char pairs[][2] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
                                    {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  for (const auto& p : pairs) {
    EXPECT_EQ(UpCase437(p[0]), p[1]);
    EXPECT_EQ(LoCase437(p[1]), p[0]);
    EXPECT_EQ(UpCase437(p[1]), p[1]);
    EXPECT_EQ(LoCase437(p[0]), p[0]);
  }
  int changedUp = 0, changedDown = 0;
  for (int c = 0; c < 256; ++c) {
    if (UpCase437(static_cast<std::uint8_t>(c)) != c) ++changedUp;
    if (LoCase437(static_cast<std::uint8_t>(c)) != c) ++changedDown;
  }
  EXPECT_EQ(changedUp, 26 + 8);
  EXPECT_EQ(changedDown, 26 + 8);
  // Neighbours of the pairs have no case.
  for (int c : {0x83, 0x85, 0x88, 0x93, 0x95, 0x9B, 0xA0, 0xA6, 0xE1, int('@'), int('['), int('`'), int('{')})
    EXPECT_EQ(UpCase437(static_cast<std::uint8_t>(c)), c) << c;
  EXPECT_EQ(UpperText(Raw("gr\x81\xE1"
                          "e")),
            Raw("GR\x9A\xE1"
                "E"));
  EXPECT_EQ(UpperText(Raw(std::string("a\0b", 3))), Raw(std::string("A\0B", 3)));
}

TEST(ShortStringLimits, StripCharModes) {
  struct Case {
    char mode;
    const char* in;
    const char* out;
  } cases[] = {
      {'B', "  A B  ", "A B"},   {'b', "  A B  ", "A B"},     {'A', "  A B  ", "AB"}, {'L', "  A B  ", "A B  "},
      {'r', "  A B  ", "  A B"}, {'x', "  A B  ", "  A B  "}, {'B', "    ", ""},      {'A', "", ""},
      {'B', "\tA\t", "\tA\t"}};
  for (const Case& c : cases) EXPECT_EQ(StripChar(c.mode, ' ', c.in), c.out) << c.mode << "[" << c.in << "]";
  EXPECT_EQ(StripChar('A', 'X', "XXAXXBXX"), "AB");
}

TEST(ShortStringLimits, WordRoutines) {
  struct Start {
    int start, n;
    const char* s;
    int pos;
  } starts[] = {{1, 3, "a/b c", 5}, {1, 2, "ab ", 0},   {1, 1, "", 0},    {1, 0, "a", 0},      {2, 1, "abc d", 2},
                {3, 2, "abc d", 5}, {6, 1, "abc d", 0}, {1, 1, "//x", 3}, {1, 2, "A.ZIP/R", 7}};
  for (const Start& w : starts) EXPECT_EQ(WordStart(w.start, w.n, w.s), w.pos) << w.s << " " << w.start << "," << w.n;
  struct Count {
    const char* s;
    int n;
  } counts[] = {{"PKUNZIP /X  FOO", 3}, {"", 0}, {" / ", 0}, {"A/B/C", 3}, {"x y/", 2}};
  for (const Count& c : counts) EXPECT_EQ(WordCount(c.s), c.n) << c.s;
  struct Span {
    int first, count;
    const char* s;
    const char* out;
  } spans[] = {{2, 2, "a b  c d", "b  c"}, {2, 1, "x y/", "y"}, {1, 9, "a b", "a b"},
               {3, 1, "a b", ""},          {1, 1, "", ""},      {1, 2, " a / b / c", "a / b"}};
  for (const Span& s : spans) EXPECT_EQ(WordSpan(s.first, s.count, s.s), s.out) << s.s;
  const ShortString tail(" A.ZIP *.TXT C:\\OUT\\");
  EXPECT_EQ(WordSpan(WordCount(tail), 1, tail), "C:\\OUT\\");
}

TEST(ShortStringLimits, Numbers) {
  struct Case {
    std::int32_t v;
    const char* text;
  } cases[] = {{0, "0"}, {-32768, "-32768"}, {65535, "65535"}, {-2147483647 - 1, "-2147483648"}, {7, "7"}};
  for (const Case& c : cases) EXPECT_EQ(IntToText(c.v), c.text);
}

TEST(PathNameLimits, TakingApart) {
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
      {"D:\\DIR\\", "", "D:\\DIR", "", ""},
      {"D:\\A\\:B.C", "B.C", "D:\\A\\:", "B", ".C"},
      {"A.LONGEXT", "A.LONGEXT", "", "AGEXT", ".LON"},
      {"DIR\\SUB\\X.Y", "X.Y", "DIR\\SUB", "X", ".Y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameOf(c.path), c.name) << c.path;
    EXPECT_EQ(DirOf(c.path), c.dir) << c.path;
    EXPECT_EQ(BaseOf(c.path), c.base) << c.path;
    EXPECT_EQ(ExtOf(c.path), c.ext) << c.path;
  }
  EXPECT_EQ(LastCharPos('.', "A.B.C"), 4);
  EXPECT_EQ(LastCharPos('.', ""), 0);
}

TEST(PathNameLimits, StripAndJoin) {
  struct Strip {
    const char *in, *out;
  } strips[] = {{"D:\\", "D:\\"}, {"\\", "\\"}, {"D:\\TMP\\\\", "D:\\TMP\\"}, {"A\\", "A"}, {"D:", "D:"}, {"", ""}};
  for (const Strip& s : strips) EXPECT_EQ(StripTrailingBackslash(s.in), s.out) << s.in;
  struct Join {
    const char *dir, *name, *out;
  } joins[] = {{"D:\\TMP\\", "A.ZIP", "D:\\TMP\\A.ZIP"},
               {"D:\\", "A.ZIP", "D:\\A.ZIP"},
               {"D:", "A.ZIP", "D:\\A.ZIP"},
               {"\\", "A", "\\A"},
               {"", "A.ZIP", "A.ZIP"},
               {"D:\\TMP", "", "D:\\TMP"},
               {"D:\\TMP\\\\", "A", "D:\\TMP\\A"},
               {"", "", ""},
               {"X", "\\Y", "X\\\\Y"}};
  for (const Join& j : joins) EXPECT_EQ(JoinPath(j.dir, j.name), j.out) << j.dir << " + " << j.name;
}

// The joined path holds up to 255 characters whatever the capacities of
// the parts: a 67-character directory (the result of DirOf or OwnDir) and a
// file name give the whole path, not one cut to the directory's capacity.
TEST(PathNameLimits, JoinedPathIsNotCutToTheDirectorysCapacity) {
  const std::string dir = "D:\\" + std::string(8, 'A') + "\\" + std::string(8, 'B') + "\\" + std::string(8, 'C') +
                          "\\" + std::string(8, 'D') + "\\" + std::string(8, 'E') + "\\" + std::string(8, 'F') + "\\" +
                          std::string(8, 'G');
  ASSERT_EQ(dir.size(), 65u);
  const ShortString dirVar(dir, 67);
  EXPECT_EQ(JoinPath(dirVar, "QX.CFG"), (dir + "\\QX.CFG").c_str());
  EXPECT_EQ(JoinPath(DirOf(ShortString(dir + "\\ARC.ZIP")), "ARC.ZIP"), (dir + "\\ARC.ZIP").c_str());
  EXPECT_EQ(JoinPath(ShortString(dir + "\\", 67), "SCANVIR.BAT"), (dir + "\\SCANVIR.BAT").c_str());
  EXPECT_EQ(JoinPath(ShortString("D:", 4), ShortString(std::string(200, 'N'))).Length(), 203);
}

using FileOperations = DosDriveTest;

TEST_F(FileOperations, ExistenceOfFilesAndDirectories) {
  Write("f.txt", "x");
  MakeDir("dir");
  MakeDir("e/sub");
  struct Case {
    const char* name;
    bool file, dir;
  } cases[] = {{"D:\\F.TXT", true, false}, {"f.txt", true, false},   {"D:\\DIR", false, true},
               {"D:\\DIR\\", false, true}, {"E:\\SUB", false, true}, {"D:\\F*.TXT", false, false},
               {"D:\\NONE", false, false}, {"D:\\", false, true},    {"Q:\\", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.name), c.file) << c.name;
    EXPECT_EQ(DirExists(c.name), c.dir) << c.name;
    EXPECT_EQ(GetDir(), "D:\\") << c.name;
  }
  EXPECT_TRUE(DirExists(""));
  EXPECT_EQ(FileSizeOf("D:\\F.TXT"), 1);
  EXPECT_EQ(FileSizeOf("D:\\NONE"), -1);
}

// MakePath: every missing level, the current directories of both drives
// kept, error codes for what cannot be made.
TEST_F(FileOperations, MakePathLevelsAndRestoring) {
  MakeDir("tmp");
  MakeDir("e/cur");
  ASSERT_EQ(ChDir("E:\\CUR"), 0);
  ASSERT_EQ(ChDir("D:\\TMP"), 0);
  struct Case {
    const char* path;
    const char* created;  // host path that must exist afterwards
  } cases[] = {{"d:\\tmp\\new\\deep", "tmp/new/deep"},
               {"E:REL\\SUB\\", "e/cur/rel/sub"},
               {"E:\\ABS\\X", "e/abs/x"},
               {"ONE", "tmp/one"},
               {"TWO\\LEVELS", "tmp/two/levels"},
               {"\\ROOT\\Y", "root/y"},
               {"D:\\TMP\\NEW\\DEEP", "tmp/new/deep"}};
  for (const Case& c : cases) {
    EXPECT_EQ(MakePath(c.path), 0) << c.path;
    EXPECT_TRUE(Exists(c.created)) << c.path;
    EXPECT_EQ(GetDir(), "D:\\TMP") << c.path;
    EXPECT_EQ(GetDir(5), "E:\\CUR") << c.path;
  }
  EXPECT_EQ(MakePath(""), 3);
  // A single level on another drive that exists already: nothing changes.
  MakeDir("e/cur/sub");
  EXPECT_EQ(MakePath("E:SUB"), 0);
  EXPECT_EQ(GetDir(), "D:\\TMP");
  EXPECT_EQ(GetDir(5), "E:\\CUR");
  EXPECT_EQ(MakePath("E:NEW1"), 0);
  EXPECT_TRUE(Exists("e/cur/new1"));
  EXPECT_EQ(GetDir(5), "E:\\CUR");
  Write("tmp/file", "x");
  EXPECT_NE(MakePath("D:\\TMP\\FILE\\SUB"), 0);
  EXPECT_EQ(GetDir(), "D:\\TMP");
  EXPECT_EQ(GetDir(5), "E:\\CUR");
}

// A path that fills its 67-character variable still gets its last level.
TEST_F(FileOperations, MakePathOfAFullDirectoryVariable) {
  const std::string rel = std::string(8, 'a') + "/" + std::string(8, 'b') + "/" + std::string(8, 'c') + "/" +
                          std::string(8, 'd') + "/" + std::string(8, 'e') + "/" + std::string(6, 'f') + "/tovex$$$.$$$";
  std::string dos = "D:\\" + rel;
  for (char& c : dos)
    if (c == '/') c = '\\';
  ASSERT_EQ(dos.size(), 67u);
  const ShortString tempDir(dos, 67);
  EXPECT_EQ(MakePath(tempDir), 0);
  EXPECT_TRUE(std::filesystem::is_directory(Host(rel)));
  EXPECT_EQ(GetDir(), "D:\\");
}

TEST_F(FileOperations, RemoveTreeTakesEverythingAndEndsInTheParent) {
  Write("in/mtmp/a.txt", "x");
  Write("in/mtmp/sub/b.txt", "x");
  Write("in/mtmp/sub/c.txt", "x");
  MakeReadOnly("in/mtmp/sub/c.txt");
  dos::SetAttributes("D:\\IN\\MTMP\\A.TXT", dos::kAttrHidden | dos::kAttrSystem | dos::kAttrReadOnly);
  Write("in/keep.txt", "keep");
  Write("in/mtmp.txt", "keep");
  RemoveTree("D:\\IN\\MTMP");
  EXPECT_FALSE(Exists("in/mtmp"));
  EXPECT_TRUE(Exists("in/keep.txt"));
  EXPECT_TRUE(Exists("in/mtmp.txt"));
  EXPECT_EQ(GetDir(), "D:\\IN");
  // A file name, an empty name and a missing directory change nothing.
  ASSERT_EQ(ChDir("D:\\"), 0);
  for (const char* nothing : {"", "D:\\IN\\KEEP.TXT", "D:\\IN\\NONE"}) {
    RemoveTree(nothing);
    EXPECT_TRUE(Exists("in/keep.txt")) << nothing;
    EXPECT_EQ(GetDir(), "D:\\") << nothing;
  }
}

TEST_F(FileOperations, MoveFileOnOneDriveAndAcross) {
  struct Case {
    const char* src;
    const char* dst;
    const char* srcHost;
    const char* dstHost;
  } cases[] = {
      {"D:\\A.TXT", "D:\\SUB\\A.TXT", "a.txt", "sub/a.txt"},  // one drive, both named
      {"B.TXT", "SUB\\B.TXT", "b.txt", "sub/b.txt"},          // no drive letters
      {"C.TXT", "D:\\SUB\\C.TXT", "c.txt", "sub/c.txt"},      // source resolved to D:
      {"D:\\D.TXT", "E:\\D.TXT", "d.txt", "e/d.txt"},         // another drive: copy and delete
      {"E.TXT", "e:\\E.TXT", "e.txt", "e/e.txt"},             // resolved source on D:, lower-case letter
      {"d:\\f.txt", "D:\\SUB\\F.TXT", "f.txt", "sub/f.txt"},  // letters equal after upper-casing
  };
  MakeDir("sub");
  for (const Case& c : cases) {
    Write(c.srcHost, std::string("new ") + c.src);
    EXPECT_TRUE(MoveFile(c.src, c.dst)) << c.src;
    EXPECT_FALSE(Exists(c.srcHost)) << c.src;
    EXPECT_EQ(Read(c.dstHost), std::string("new ") + c.src);
  }
  // Onto itself: named plainly, through its full name, in other letter case.
  Write("self.txt", "self");
  for (const char* dst : {"SELF.TXT", "D:\\SELF.TXT", "d:\\self.txt"}) {
    MoveFile("D:\\SELF.TXT", dst);
    EXPECT_EQ(Read("self.txt"), "self") << dst;
  }
  // A source whose directory cannot be entered: nothing happens.
  Write("e/stay.txt", "stay");
  MoveFile("D:\\NODIR\\STAY.TXT", "D:\\STAY.TXT");
  EXPECT_FALSE(Exists("stay.txt"));
  EXPECT_EQ(GetDir(), "D:\\");
}

TEST_F(FileOperations, CopyFileResultAndDestination) {
  Write("src.bin", std::string(70000, 'z'));
  EXPECT_TRUE(CopyFile("D:\\SRC.BIN", "E:\\DST.BIN"));
  EXPECT_EQ(Read("e/dst.bin"), std::string(70000, 'z'));
  Write("e/dst2.bin", "a longer old content that must go");
  Write("short.bin", "s");
  EXPECT_TRUE(CopyFile("D:\\SHORT.BIN", "E:\\DST2.BIN"));
  EXPECT_EQ(Read("e/dst2.bin"), "s");
  EXPECT_FALSE(CopyFile("D:\\NONE.BIN", "E:\\NONE.BIN"));
  EXPECT_FALSE(CopyFile("D:\\SHORT.BIN", "D:\\NODIR\\X.BIN"));
  EXPECT_TRUE(Exists("short.bin"));
}

class LocateOrder : public DosDriveTest {
 protected:
  void SetUp() override {
    DosDriveTest::SetUp();
    dos::GetEnv("PATH", savedPath_);
  }
  void TearDown() override {
    dos::SetEnv("PATH", savedPath_.c_str());
    DosDriveTest::TearDown();
  }
  std::string savedPath_;
};

// As named; then the bare name in the current directory (as a full path);
// then along PATH in list order, the first hit winning.
TEST_F(LocateOrder, OrderOfTheSearch) {
  MakeDir("cur");
  Write("p1/scan.exe", "x");
  Write("p2/scan.exe", "x");
  Write("p2/only2.exe", "x");
  Write("cur/here.bat", "x");
  Write("named/here.bat", "x");
  ASSERT_EQ(ChDir("D:\\CUR"), 0);
  dos::SetEnv("PATH", "D:\\NOWHERE;D:\\P1;D:\\P2");
  struct Case {
    const char* name;
    const char* found;
  } cases[] = {{"D:\\NAMED\\HERE.BAT", "D:\\NAMED\\HERE.BAT"},
               {"E:\\HERE.BAT", ""},  // never from the current directory
               {"HERE.BAT", ""},
               {"SCAN.EXE", "D:\\P1\\SCAN.EXE"},
               {"E:\\X\\SCAN.EXE", "D:\\P1\\SCAN.EXE"},
               {"ONLY2.EXE", "D:\\P2\\ONLY2.EXE"},
               {"MISSING.EXE", ""}};
  for (const Case& c : cases) EXPECT_EQ(LocateFile(c.name), c.found) << c.name;
  EXPECT_EQ(GetDir(), "D:\\CUR");
}

}  // namespace
