// CRC, main-header search, long headers and volume names.
#include <gtest/gtest.h>

#include <cstring>

#include "in_process.h"
#include "vex/decoder/crc.h"
#include "vex/reader.h"
#include "vex_fixture.h"

namespace vextest {
namespace {

TEST(Crc, RegisterIsNeverComplemented) {
  vex::BuildCrcTable();
  EXPECT_EQ(vex::CrcUpdate(0xFFFFFFFFu, "abc", 3), 0xCADBBE3Du);
  EXPECT_EQ(vex::CrcUpdate(0xFFFFFFFFu, "abc", 3) & 0xFFFF, 0xBE3Du);
  // The eight-byte steps and the 64-byte folding agree with byte-by-byte
  // updates at every length and start register.
  std::uint8_t data[1100];
  for (int i = 0; i < 1100; ++i) data[i] = static_cast<std::uint8_t>(i * 41 + 7 + (i >> 5));
  for (std::uint32_t start : {0xFFFFFFFFu, 0x12345678u}) {
    std::uint32_t slow = start;
    for (int n = 0; n < 1100; ++n) {
      slow = vex::CrcUpdate(slow, data + n, 1);
      ASSERT_EQ(vex::CrcUpdate(start, data, n + 1), slow) << n;
    }
  }
}

TEST(VolumeNames, FollowTheExtensionNumbering) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {
      {"C:\\ARC\\X.VEX", "C:\\ARC\\X.V00"}, {"C:\\X.V00", "C:\\X.V01"}, {"C:\\X.V09", "C:\\X.V10"},
      {"C:\\X.V99", "C:\\X.100"},           {"C:\\X.100", "C:\\X.101"}, {"C:\\X.EXE", "C:\\X.V00"},
      {"C:\\D.V\\X", "C:\\D.V\\X.V00"},
  };
  for (const Case& c : cases) {
    char path[vex::kPathSize];
    std::strcpy(path, c.from);
    vex::NextVolumeName(path);
    EXPECT_STREQ(path, c.to) << c.from;
  }
}

Bytes StoredArchive(const std::string& content) {
  Bytes archive = MainHeader({});
  FileHeaderSpec f;
  f.name = "A.TXT";
  f.method = 0;
  f.data.assign(content.begin(), content.end());
  f.size = static_cast<std::uint32_t>(content.size());
  f.crc = Crc(f.data);
  Bytes file = FileHeader(f);
  archive.insert(archive.end(), file.begin(), file.end());
  return archive;
}

TEST(MainHeaderSearch, FindsTheArchiveBehindProgramCode) {
  TempDrive drive;
  // 100 KB of program code holding a signature whose header CRC is wrong.
  Bytes prefix(100 * 1024, 0x90);
  Bytes decoy = MainHeader({});
  decoy[0] ^= 0xFF;
  std::copy(decoy.begin(), decoy.end(), prefix.begin() + 4093);  // across a window edge
  Bytes archive = StoredArchive("found me");
  prefix.insert(prefix.end(), archive.begin(), archive.end());
  WriteHostFile(drive.Host("SFX.EXE"), prefix);
  Decoded d = DecodeFirstFile("SFX.EXE");
  ASSERT_TRUE(d.opened);
  ASSERT_TRUE(d.headerRead);
  EXPECT_EQ(std::string(d.data.begin(), d.data.end()), "found me");
}

TEST(MainHeaderSearch, GivesUpAfter28Megabytes) {
  TempDrive drive;
  Bytes big(0x1C00000 + 1000, 0);
  Bytes archive = StoredArchive("too far");
  big.insert(big.end(), archive.begin(), archive.end());
  WriteHostFile(drive.Host("FAR.EXE"), big);
  EXPECT_FALSE(DecodeFirstFile("FAR.EXE").opened);
}

TEST(Headers, LongHeaderIsCheckedInFullAndCutInTheBuffer) {
  TempDrive drive;
  Bytes archive = MainHeader({});
  // A header of another type with a 5000-byte body, then a file whose
  // header is longer than the buffer (its name takes 4990 bytes).
  Bytes other{2, 0, 0};
  other.resize(5000, 'o');
  Bytes skipped = Header(other);
  archive.insert(archive.end(), skipped.begin(), skipped.end());
  FileHeaderSpec f;
  f.name = std::string(4990, 'N');
  f.method = 0;
  f.data = {'o', 'k'};
  f.size = 2;
  f.crc = Crc(f.data);
  Bytes file = FileHeader(f);
  archive.insert(archive.end(), file.begin(), file.end());
  WriteHostFile(drive.Host("LONG.VEX"), archive);
  Decoded d = DecodeFirstFile("LONG.VEX");
  ASSERT_TRUE(d.headerRead);
  EXPECT_EQ(std::string(d.data.begin(), d.data.end()), "ok");
  EXPECT_EQ(vex::HeaderBuffer[vex::kHeaderBufferSize - 1], 'N');
}

TEST(Headers, DamagedHeaderEndsTheChain) {
  TempDrive drive;
  Bytes archive = StoredArchive("x");
  archive[archive.size() - 3] ^= 1;  // inside the file header's name
  archive.back() = 'x';
  WriteHostFile(drive.Host("BAD.VEX"), archive);
  Decoded d = DecodeFirstFile("BAD.VEX");
  EXPECT_TRUE(d.opened);
  EXPECT_FALSE(d.headerRead);
}

}  // namespace
}  // namespace vextest
