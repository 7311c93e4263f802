// Boundary rules of identification: sizes, first occurrences, flags, name
// rules, executables and files that are no archives at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "qx/identify/identify.h"
#include "qx/identify/probes.h"
#include "qx/job.h"
#include "tests/qx/identify/test_files.h"

using namespace std::string_view_literals;
using identify_test::Build;
using identify_test::DriveD;
using identify_test::Mz;
using identify_test::WholeView;

namespace {

Identification InMemory(const std::string& content, const char* name = "D:\\X.BIN") {
  return IdentifyFromView(WholeView(content), ShortString(name));
}

std::uint8_t OnDisk(const DriveD& d, const std::string& host, const std::string& content,
                    const std::string& dosName = "") {
  d.Write(host, content);
  job.IsMultiVolume = job.IsAvLocked = false;
  return IdentifyArchive(ShortString(dosName.empty() ? "D:\\" + host : dosName));
}

}  // namespace

TEST(IdentifyEdges, FilesBelowTwentyBytesAreUnknown) {
  DriveD d;
  EXPECT_EQ(OnDisk(d, "A19.ZIP", Build(19, {{0, "PK\x03\x04"sv}})), 0);
  EXPECT_EQ(OnDisk(d, "A20.ZIP", Build(20, {{0, "PK\x03\x04"sv}})), 2);
  EXPECT_EQ(OnDisk(d, "EMPTY.ZIP", ""), 0);
}

TEST(IdentifyEdges, MissingFilesAndDirectoriesAreNotFound) {
  DriveD d;
  d.MakeDir("SUB");
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\NOSUCH.ZIP")), 255);
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\SUB")), 255);
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\*.*")), 255);
}

TEST(IdentifyEdges, OnlyTheFirstOccurrenceCounts) {
  struct Case {
    std::string content;
    std::uint8_t code;
  } cases[] = {
      // clang-format off
      {Build(40, {{0, "\x60\xEA\x60\xEA"sv}}), 8},
      {Build(40, {{1, "\x60\xEA"sv}}), 0},            // not at 0 or 2
      {Build(40, {{0, "LH5"sv}, {3, "LH5"sv}}), 0},   // SAR needs the first at 3
      {Build(40, {{2, "YC"sv}, {14, "YC"sv}}), 0},
      {Build(40, {{0, "JFIF"sv}, {6, "JFIF"sv}}), 0},
      {Build(40, {{0, "CRUSH"sv}, {10, "PK\x03\x04"sv}}), 46},
      {Build(40, {{0, "BZx9"sv}}), 0},
      {Build(40, {{0, "BZ9"sv}}), 0},                 // H[3] is no digit
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(InMemory(c.content).code, c.code) << c.content;
}

TEST(IdentifyEdges, ArjFlags) {
  struct Case {
    int at;
    std::uint8_t byte8, byte10;
    bool mv, av;
  } cases[] = {
      {0, 0x04, 0x00, true, false},  {0, 0x42, 0x00, false, true},  {0, 0x00, 0x04, true, false},
      {0, 0x00, 0x40, false, false},  // at 0 the lock bits come from byte 8
      {2, 0x00, 0x40, false, true},  {2, 0x02, 0x00, false, false}, {0, 0x46, 0x00, true, true},
  };
  DriveD d;
  for (const Case& c : cases) {
    std::string s = Build(40, {{c.at, "\x60\xEA"sv}});
    s[8] = static_cast<char>(c.byte8);
    s[10] = static_cast<char>(c.byte10);
    Identification r = InMemory(s);
    EXPECT_EQ(r.code, 8);
    EXPECT_EQ(r.isMultiVolume, c.mv) << c.at << " " << int(c.byte8) << " " << int(c.byte10);
    EXPECT_EQ(r.isAvLocked, c.av) << c.at << " " << int(c.byte8) << " " << int(c.byte10);
    EXPECT_EQ(OnDisk(d, "F.ARJ", s), 8);
    EXPECT_EQ(job.IsMultiVolume, c.mv);
    EXPECT_EQ(job.IsAvLocked, c.av);
  }
}

TEST(IdentifyEdges, RarAndVexFlags) {
  struct Case {
    std::string content;
    std::uint8_t code;
    bool mv, av;
  } cases[] = {
      {Build(40, {{0, "Rar!"sv}, {10, "\x01"sv}}), 15, true, false},
      {Build(40, {{0, "Rar!"sv}, {10, "\x20"sv}}), 15, false, true},
      {Build(40, {{0, "Rar!"sv}, {10, "\x04"sv}}), 15, false, true},
      {Build(40, {{0, "RE~^"sv}, {10, "\x00"sv}}), 15, false, false},
      {Build(40, {{10, "\x25"sv}, {28, "RSFX"sv}}), 15, true, true},  // probe hit keeps the flags
      {Build(40, {{6, "\x18"sv}, {7, "**VEX**"sv}}), 90, true, true},
      {Build(40, {{6, "\x08"sv}, {7, "**VEX**"sv}}), 90, true, false},
      {Build(40, {{6, "\x40"sv}, {7, "**VEX**"sv}}), 90, false, true},
  };
  for (const Case& c : cases) {
    Identification r = InMemory(c.content);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.isMultiVolume, c.mv) << r.row;
    EXPECT_EQ(r.isAvLocked, c.av) << r.row;
  }
}

TEST(IdentifyEdges, SelfExtractorVexSetsNoFlags) {
  DriveD d;
  std::string s = Build(8000, {{6, "\x18"sv}, {10, "\xFF"sv}, {7507, "**VEX"sv}});
  EXPECT_EQ(OnDisk(d, "SFX.EXE", s), 90);
  EXPECT_FALSE(job.IsMultiVolume);
  EXPECT_FALSE(job.IsAvLocked);
}

TEST(IdentifyEdges, NameRules) {
  DriveD d;
  std::string lh1 = Build(40, {{2, "-lh1-"sv}});
  EXPECT_EQ(OnDisk(d, "x.arx", lh1, "D:\\x.arx"), 47);
  EXPECT_EQ(OnDisk(d, "X.LZH", lh1), 4);
  std::string codec = Build(40, {{0, "\x76\xFF\x30"sv}});
  EXPECT_EQ(OnDisk(d, "DATA.DQT", codec), 66);
  // The Codec exclusion looks at the name as passed in, case and all.
  EXPECT_EQ(OnDisk(d, "data.dqt", codec, "D:\\data.dqt"), 53);
  EXPECT_EQ(OnDisk(d, "DATA.COD", codec), 53);
  // "contains" covers the directories of the name.
  d.MakeDir("ARCHIVE.TAR");
  EXPECT_EQ(OnDisk(d, "ARCHIVE.TAR/X.BIN", Build(40, {}), "D:\\ARCHIVE.TAR\\X.BIN"), 104);
  EXPECT_EQ(InMemory(Build(40, {}), "D:\\x.tar").code, 104);
  // The umlauts are upper-cased, other accented letters are not.
  EXPECT_EQ(UpperName(ShortString("a\x84\x94\x81\x82z")), ShortString("A\x8E\x99\x9A\x82Z"));
}

TEST(IdentifyEdges, ExecutableHeaderStartsAtTheImageEnd) {
  DriveD d;
  // Nothing appended: the header is empty, only probes and names remain.
  EXPECT_EQ(OnDisk(d, "PLAIN.EXE", Build(400, {{0, Mz(400, 1)}})), 0);
  EXPECT_EQ(OnDisk(d, "LZ.EXE", Build(400, {{0, Mz(400, 1)}, {28, "LZ"sv}})), 27);
  EXPECT_EQ(OnDisk(d, "PLAIN.TAR", Build(400, {{0, Mz(400, 1)}})), 104);
  // An archive appended to the image.
  EXPECT_EQ(OnDisk(d, "ZIPSFX.EXE", Build(1200, {{0, Mz(0x10, 2)}, {528, "PK\x03\x04"sv}})), 2);
  EXPECT_EQ(OnDisk(d, "ARCSFX.EXE", Build(1200, {{0, Mz(0, 3)}, {1024, "\x1A\x08"sv}})), 1);
  // L = 0 is added as it is: image end (P - 1) * 512.
  EXPECT_EQ(ExeImageSize(WholeView(Build(40, {{0, Mz(0, 3)}}))), 1024);
  // Zero pages: no executable, the header is the file's start.
  EXPECT_LT(ExeImageSize(WholeView(Build(40, {{0, Mz(0x100, 0)}}))), 0);
  EXPECT_FALSE(IsDosExe(WholeView(Build(40, {{0, Mz(0x100, 0)}}))));
  EXPECT_TRUE(IsDosExe(WholeView(Build(40, {{0, "ZM\x10\x00\x01\x00"sv}}))));
  // Image beyond the end of the file: an empty header, no crash.
  EXPECT_EQ(OnDisk(d, "TRUNC.EXE", Build(30, {{0, Mz(0, 100)}})), 0);
  EXPECT_EQ(OnDisk(d, "TINY.EXE", "MZ\x01"), 0);
}

TEST(IdentifyEdges, LargeExecutableIsMeasuredByItsFullPageCount) {
  DriveD d;
  // 600 pages: image end 599 * 512 + 16, far beyond the first 72 KB.
  const int imageEnd = 599 * 512 + 16;
  std::string s = Build(imageEnd + 300, {{0, Mz(16, 600)}, {imageEnd, "PK\x03\x04"sv}});
  EXPECT_EQ(ExeImageSize(WholeView(s)), imageEnd);
  EXPECT_EQ(OnDisk(d, "BIGSFX.EXE", s), 2);
  std::string arj = Build(imageEnd + 300, {{0, Mz(16, 600)}, {imageEnd, "\x60\xEA"sv}});
  arj[imageEnd + 8] = 0x04;
  EXPECT_EQ(OnDisk(d, "BIGARJ.EXE", arj), 8);
  EXPECT_TRUE(job.IsMultiVolume);
}

TEST(IdentifyEdges, ZipSelfExtractorSteps) {
  DriveD d;
  // In a 500-byte file only steps 1 and 12 can match.
  EXPECT_TRUE(ProbeZipSfx(WholeView(Build(500, {{464, "GWinZip"sv}}))));
  EXPECT_TRUE(ProbeZipSfx(WholeView(Build(500, {{466, "Windows Self-Installing Executable"sv}}))));
  EXPECT_FALSE(ProbeZipSfx(WholeView(Build(500, {{465, "Windows Self-Installing Executable"sv}}))));
  EXPECT_FALSE(ProbeZipSfx(WholeView(Build(530, {{525, "PKSFX"sv}}))));
  EXPECT_EQ(OnDisk(d, "S3.EXE", Build(600, {{590, "PKSFX"sv}})), 2);
  EXPECT_EQ(OnDisk(d, "S2.EXE", Build(531, {{526, "PKSFX"sv}})), 2);
  EXPECT_EQ(OnDisk(d, "S4.EXE", Build(800, {{780, "\x03SFX"sv}})), 2);
  EXPECT_EQ(OnDisk(d, "S11.EXE", Build(12700, {{12688, "WinZip Self"sv}})), 2);
  EXPECT_EQ(OnDisk(d, "SHORT.EXE", Build(530, {{526, "PKSF"sv}})), 0);  // read comes up short
}

TEST(IdentifyEdges, EveryProbeOffsetMatchesAndNeedsItsWholeText) {
  struct Mark {
    bool (*probe)(const FileView&);
    int offset;
    std::string_view text;
  } marks[] = {
      // clang-format off
      {ProbeZipSfx, 464, "GWinZip"sv},       {ProbeZipSfx, 526, "PKSFX"sv},
      {ProbeZipSfx, 590, "PKSFX"sv},         {ProbeZipSfx, 780, "\x03SFX"sv},
      {ProbeZipSfx, 11712, "PKSFX"sv},       {ProbeZipSfx, 16058, "WinZip"sv},
      {ProbeZipSfx, 17424, "WinZip"sv},      {ProbeZipSfx, 17688, "GWinZip"sv},
      {ProbeZipSfx, 20080, "WinZip Self"sv}, {ProbeZipSfx, 16112, "WinZip Self"sv},
      {ProbeZipSfx, 12688, "WinZip Self"sv}, {ProbeRarSfx, 61440, "Rar!"sv},
      {ProbeRarSfx, 64000, "Rar!"sv},        {ProbeRarSfx, 66560, "Rar!"sv},
      {ProbeRarSfx, 71168, "Rar!"sv},        {ProbeRarSfx, 71680, "Rar!"sv},
      {ProbeInstallShield, 943, "InstallShield Self"sv},
      // clang-format on
  };
  std::string mz = Mz(0x100, 1);
  for (const Mark& m : marks) {
    int end = m.offset + static_cast<int>(m.text.size());
    EXPECT_TRUE(m.probe(WholeView(Build(end, {{0, mz}, {m.offset, m.text}})))) << m.offset;
    EXPECT_FALSE(m.probe(WholeView(Build(end - 1, {{0, mz}, {m.offset, m.text}})))) << m.offset;
    EXPECT_FALSE(m.probe(WholeView(Build(end + 1, {{0, mz}, {m.offset + 1, m.text}})))) << m.offset;
  }
  for (int offset : {7507, 7607, 14037, 15050, 15607, 15807, 16807, 21807, 21907, 22007, 22607}) {
    EXPECT_TRUE(ProbeVexSfx(WholeView(Build(offset + 5, {{offset, "**VEX"sv}})))) << offset;
    EXPECT_FALSE(ProbeVexSfx(WholeView(Build(offset + 4, {{offset, "**VEX"sv}})))) << offset;
  }
}

TEST(IdentifyEdges, PackedExecutableNeedsMoreThan330Bytes) {
  for (auto [size, code] : {std::pair{330, 0}, std::pair{331, 27}})
    EXPECT_EQ(InMemory(Build(size, {{28, "LZ"sv}})).code, code) << size;
  EXPECT_EQ(InMemory(Build(330, {{46, "PK"sv}})).code, 0);
  EXPECT_EQ(InMemory(Build(330, {{28, "tz"sv}})).code, 0);
  EXPECT_EQ(InMemory(Build(330, {{0, "\x0B\x0E"sv}, {35, "dlz"sv}})).code, 0);
}

TEST(IdentifyEdges, HeadProbesNeedTheirWholeBlockAndFirstOccurrence) {
  EXPECT_FALSE(ProbeArxSfx(WholeView(Build(41, {{0, "$ARX"sv}, {5, "$ARX"sv}}))));
  EXPECT_TRUE(ProbeArxSfx(WholeView(Build(41, {{5, "$ARX"sv}}))));
  EXPECT_FALSE(ProbeArxSfx(WholeView(Build(40, {{5, "$ARX"sv}}))));  // 41 bytes are read
  EXPECT_TRUE(ProbeAinSfx(WholeView(Build(35, {{32, "AIN"sv}}))));
  EXPECT_FALSE(ProbeAinSfx(WholeView(Build(35, {{2, "AIN"sv}, {32, "AIN"sv}}))));
  EXPECT_FALSE(ProbeUc2Sfx(WholeView(Build(31, {{27, "UC2X"sv}}))));
  EXPECT_TRUE(ProbeRarSfx(WholeView(Build(32, {{28, "RSFX"sv}}))));
  EXPECT_FALSE(ProbeRarSfx(WholeView(Build(71683, {{71680, "Rar!"sv}}))));  // ends one byte short
}

TEST(IdentifyEdges, InstallShieldNeedsAnExecutable) {
  std::string text = "InstallShield Self";
  EXPECT_FALSE(ProbeInstallShield(WholeView(Build(1000, {{943, text}}))));
  EXPECT_TRUE(ProbeInstallShield(WholeView(Build(1000, {{0, Mz(0x100, 1)}, {943, text}}))));
  EXPECT_FALSE(ProbeInstallShield(WholeView(Build(1000, {{0, Mz(0x100, 0)}, {943, text}}))));
}

TEST(IdentifyEdges, DevicesGiveACodeAndNoWait) {
  DriveD d;
  for (const char* name : {"D:\\NUL", "D:\\CON", "D:\\CON.ZIP", "D:\\AUX.ARJ", "D:\\PRN"}) {
    std::uint8_t code = IdentifyArchive(ShortString(name));
    EXPECT_TRUE(code == 0 || code == 255) << name << " " << int(code);
  }
}

TEST(IdentifyEdges, HostFifoNamedLikeAnArchiveGivesACodeAndNoWait) {
  DriveD d;
  ASSERT_EQ(mkfifo((d.Host() + "/PIPE.ZIP").c_str(), 0644), 0);
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\PIPE.ZIP")), 0);
}

TEST(IdentifyEdges, ListedFileThatCannotBeOpenedIsUnknown) {
  DriveD d;
  ASSERT_EQ(symlink("/nonexistent/target", (d.Host() + "/BROKEN.ZIP").c_str()), 0);
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\BROKEN.ZIP")), 0);
}

TEST(IdentifyEdges, UnreadableFileIsUnknown) {
  DriveD d;
  if (geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
  d.Write("LOCKED.ZIP", Build(40, {{0, "PK\x03\x04"sv}}));
  chmod((d.Host() + "/LOCKED.ZIP").c_str(), 0);
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\LOCKED.ZIP")), 0);
}
