// The file opened once must answer every read as reading the file itself
// would: inside the head, the tail, between them and beyond the end.
#include <gtest/gtest.h>

#include <string>

#include "common/strings.h"
#include "qx/identify/identify.h"
#include "qx/identify/probes.h"
#include "qx/identify/signatures.h"
#include "qx/identify/view.h"
#include "tests/qx/identify/test_files.h"

using namespace std::string_view_literals;
using identify_test::DriveD;

namespace {

std::string Pattern(int size) {
  std::string s(size, '\0');
  for (int i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

}  // namespace

TEST(FileViewReads, EqualTheFileBytesEverywhere) {
  DriveD d;
  for (int size : {25, 1000, kHeadBytes, kHeadBytes + 10, kHeadBytes + 40, kHeadBytes + 30000, 200000}) {
    std::string content = Pattern(size);
    d.Write("DATA.BIN", content);
    OpenedFile file;
    ASSERT_TRUE(file.Open(ShortString("D:\\DATA.BIN")));
    const FileView& v = file.View();
    ASSERT_EQ(v.size, size);
    const std::int64_t offsets[] = {
        -1,        0,         1,         100,      kHeadBytes - 40, kHeadBytes - 3, kHeadBytes, kHeadBytes + 5000,
        size - 40, size - 34, size - 35, size - 3, size - 1,        size,           size + 10};
    for (std::int64_t off : offsets)
      for (int count : {1, 3, 29, 34, 255, 6000}) {
        std::uint8_t buf[6000];
        bool inFile = off >= 0 && off + count <= size;
        ASSERT_EQ(v.Read(off, count, buf), inFile) << size << " " << off << " " << count;
        if (inFile) {
          ASSERT_EQ(std::string(reinterpret_cast<char*>(buf), count), content.substr(off, count));
        }
      }
  }
}

TEST(FileViewReads, OpenFailsForMissingNamesAndDirectories) {
  DriveD d;
  d.MakeDir("SUB");
  OpenedFile file;
  EXPECT_FALSE(file.Open(ShortString("D:\\NONE.BIN")));
  EXPECT_FALSE(file.Open(ShortString("D:\\SUB")));
}

TEST(NameBasedSteps, OpenTheFileThemselves) {
  DriveD d;
  d.Write("APP.EXE", identify_test::Build(600, {{0, "MZ\x20\x00\x01\x00"sv}, {34, "-lh5-"sv}, {597, "DWC"sv}}));
  d.Write("SMALL.BIN", identify_test::Build(19, {}));
  ShortString exe("D:\\APP.EXE");
  EXPECT_EQ(ExeImageSize(exe), 32);
  EXPECT_TRUE(IsDosExe(exe));
  ShortString header(255);
  ASSERT_TRUE(ReadHeader(exe, header));
  EXPECT_EQ(header.Length(), 255);
  EXPECT_EQ(header.View().substr(2, 5), "-lh5-");
  EXPECT_TRUE(TailCheck(exe, TailKind::Dwc));
  EXPECT_FALSE(TailCheck(exe, TailKind::Zar));
  EXPECT_FALSE(ReadHeader(ShortString("D:\\SMALL.BIN"), header));
  EXPECT_EQ(ExeImageSize(ShortString("D:\\NONE.EXE")), -1);
  EXPECT_FALSE(IsDosExe(ShortString("D:\\NONE.EXE")));
  EXPECT_FALSE(TailCheck(ShortString("D:\\NONE.EXE"), TailKind::Dwc));
  EXPECT_EQ(ProbeArcFamily(ShortString("D:\\NONE.EXE")), 0);
  EXPECT_EQ(IdentifyArchive(exe), 4);

  d.Write("LZ.EXE", identify_test::Build(331, {{28, "LZ"sv}, {300, "GWinZip"sv}}));
  EXPECT_TRUE(ProbeLzexe(ShortString("D:\\LZ.EXE")));
  EXPECT_FALSE(ProbeLzexe(ShortString("D:\\NONE.EXE")));
  EXPECT_FALSE(ProbeZipSfx(ShortString("D:\\LZ.EXE")));  // the mark must stand at 464
  EXPECT_FALSE(ProbeInstallShield(ShortString("D:\\LZ.EXE")));
}

TEST(FirstOffset, AgreesWithFindText) {
  // Small alphabet, NUL included, so that repeats and near misses abound.
  std::uint32_t x = 99;
  auto next = [&x] { return x = x * 1664525u + 1013904223u; };
  for (int round = 0; round < 20000; ++round) {
    std::string s(next() % 40, '\0');
    for (char& c : s) c = "\0AB\xFF"[next() % 4];
    std::string sub(next() % 5, '\0');
    for (char& c : sub) c = "\0AB\xFF"[next() % 4];
    ASSERT_EQ(FirstOffset(sub, s) + 1, FindText(ShortString(sub), ShortString(s))) << round;
  }
}

TEST(FirstOffset, AtTermMeansFirstOccurrenceAtTheOffset) {
  std::uint32_t x = 7;
  auto next = [&x] { return x = x * 1664525u + 1013904223u; };
  FileView none;
  ShortString name("D:\\X.BIN");
  for (int round = 0; round < 20000; ++round) {
    std::string h(next() % 30, '\0');
    for (char& c : h) c = "\0AB"[next() % 3];
    std::string sub(1 + next() % 3, '\0');
    for (char& c : sub) c = "\0AB"[next() % 3];
    int k = static_cast<int>(next() % 30);
    ShortString header(h);
    MatchContext context(none, header, name);
    SignatureRow row{"T", 0, Outcome::Code, {Term{TermKind::At, static_cast<std::int16_t>(k), 0, 0, sub}}};
    ASSERT_EQ(RowHolds(row, context), FirstOffset(sub, h) == k) << round;
  }
}
