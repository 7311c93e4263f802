// One crafted file per Crush row and format row: each must be decided by its
// own row, in memory and as a real file on drive D:.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "qx/identify/identify.h"
#include "qx/identify/signatures.h"
#include "qx/job.h"
#include "tests/qx/identify/test_files.h"

using namespace std::string_view_literals;
using identify_test::Build;
using identify_test::Piece;

namespace {

struct RowCase {
  const char* row;  // the row expected to decide
  std::uint8_t code;
  const char* name;  // DOS name below D:\ (also the host name)
  int size;
  std::vector<Piece> pieces;
};

// A small MZ header whose image ends at 256: the header then starts there.
constexpr std::string_view kMz256 = "MZ\x00\x01\x01\x00"sv;

const std::vector<RowCase>& Cases() {
  static const std::vector<RowCase> cases = {
      // clang-format off
      {"A1", 46, "A1.BIN", 40, {{0, "CRUSH"}}},
      {"A2", 22, "A2.BIN", 40, {{0, "PK\x03\x04"}, {30, ".CRU"}}},
      {"A3", 23, "A3.BIN", 40, {{0, "\x60\xEA"}, {23, ".CRU"}}},
      {"A3", 23, "A3B.BIN", 50, {{34, "CRUSH$"}, {40, ".ARJ"}}},
      {"A4", 24, "A4.BIN", 100, {{2, "-lh5-"}, {84, ".cru"}}},
      {"A5", 25, "A5.BIN", 60, {{0, "ZOO"}, {34, "CRUSH$"}}},
      {"A6", 26, "A6.BIN", 40, {{0, "HA"}, {30, ".cru"}}},
      {"A7", 0, "A7.BIN", 50, {{38, ".CRU"}}},
      {"B1", 2, "B1.BIN", 20, {{0, "PK\x03\x04"sv}}},
      {"B2", 2, "B2.EXE", 500, {{464, "GWinZip"}}},
      {"B2", 2, "B2B.EXE", 500, {{-34, "Windows Self-Installing Executable"}}},
      {"B3", 38, "B3.GZ", 40, {{0, "\x1F\x8B\x08\x08"sv}}},
      {"B3", 38, "B3B.Z", 40, {{0, "\x1F\x9D\x90"sv}}},
      {"B4", 8, "B4.ARJ", 40, {{0, "\x60\xEA"sv}}},
      {"B4", 8, "B4B.ARJ", 40, {{2, "\x60\xEA"sv}}},
      {"B5", 71, "B5.J", 40, {{14, "\x1A" "Jar\x1B\x00"sv}}},
      {"B6", 15, "B6.RAR", 40, {{0, "Rar!"sv}}},
      {"B6", 15, "B6B.RAR", 40, {{0, "RE~^"sv}}},
      {"B6", 15, "B6C.EXE", 40, {{28, "RSFX"sv}}},
      {"B6", 15, "B6D.EXE", 71684, {{71680, "Rar!"sv}}},
      {"B7", 90, "B7.VEX", 40, {{7, "**VEX**"sv}}},
      {"B8", 90, "B8.EXE", 22700, {{22607, "**VEX"sv}}},
      {"B9", 14, "B9.SQZ", 40, {{0, "HLSQZ"sv}}},
      {"B10", 21, "B10.BIN", 40, {{0, "SQWEZ"sv}}},
      {"B11", 13, "B11.BIN", 40, {{0, "HPAK"sv}}},
      {"B12", 11, "B12.BIN", 40, {{0, "\x91" "3HF"sv}}},
      {"B13", 3, "B13.ZOO", 40, {{0, "HA"sv}, {20, "\xDC\xA7\xC4\xFD"sv}}},
      {"B14", 12, "B14.HA", 40, {{0, "HA"sv}}},
      {"B15", 6, "B15.BIN", 40, {{0, "MDmd"sv}}},
      {"B16", 18, "B16.LIM", 40, {{0, "LM\x1A\x07\x00"sv}}},
      {"B16", 18, "B16B.LIM", 40, {{0, "LM\x1A\x08\x00"sv}}},
      {"B17", 36, "B17.SAR", 40, {{3, "LH5"sv}}},
      {"B18", 37, "B18.BIN", 40, {{0, "\xD4\x03" "SB \x00"sv}}},
      {"B19", 40, "B19.MAR", 40, {{2, "-ah5-"sv}}},
      {"B20", 39, "B20.ACB", 40, {{0, "\x01\x84\x01\x00"sv}}},
      {"B21", 41, "B21.CPZ", 40, {{0, "\x01\x00\x00\x00"sv}}},
      {"B22", 42, "B22.BIN", 40, {{0, "JRchive"sv}}},
      {"B23", 43, "B23.BIN", 40, {{0, "JARCS"sv}}},
      {"B24", 44, "B24.Q", 40, {{0, "DS\x00"sv}}},
      {"B25", 45, "B25.BIN", 40, {{0, "PK\x03\x06"sv}}},
      {"B26", 50, "B26.BIN", 40, {{0, "7\x04"sv}}},
      {"B27", 51, "B27.BIN", 40, {{14, "YC"sv}}},
      {"B28", 52, "B28.BIN", 40, {{0, "XhDr"sv}}},
      {"B29", 53, "B29.BIN", 40, {{0, "\x76\xFF\x30"sv}}},
      {"B29", 53, "B29B.BIN", 40, {{4, "\x76\xFF\x3F"sv}}},
      {"B30", 54, "B30.BIN", 40, {{0, "\xAD\x36\x22"sv}}},
      {"B31", 55, "B31.BIN", 40, {{0, "\x4E\xF5\x46\xE9\x6C\xE5"sv}}},
      {"B32", 56, "B32.BIN", 40, {{0, "LEOLZW"sv}}},
      {"B33", 57, "B33.TGZ", 40, {{0, "\x1F\x8B\x08\x00"sv}}},
      {"B34", 59, "B34.BIN", 40, {{0, "SChF"sv}}},
      {"B35", 60, "B35.BIN", 40, {{0, "PSA"sv}}},
      {"B36", 63, "B36.BIN", 40, {{0, "DSIGDCC"sv}}},
      {"B37", 64, "B37.BIN", 40, {{0, "\x1F\x9F\x4A\x10\x0A"sv}}},
      {"B38", 65, "B38.BIN", 40, {{0, "\xA8" "MP\xA8"sv}}},
      {"B39", 66, "B39.BIN", 40, {{0, "\x76\xFF\x10"sv}}},
      {"B40", 67, "B40.BIN", 40, {{0, "Vostrander"sv}}},
      {"B41", 68, "B41.BIN", 40, {{0, "\x00\x06"sv}}},
      {"B42", 72, "B42.BIN", 40, {{0, "ESP"sv}}},
      {"B43", 73, "B43.BIN", 40, {{0, "\x01" "ZPK\x01"sv}}},
      {"B44", 76, "B44.BIN", 40, {{0, "\xBC\x40"sv}}},
      {"B45", 78, "B45.BIN", 40, {{0, "UFA"sv}}},
      {"B46", 74, "B46.BIN", 40, {{0, "-H2O"sv}}},
      {"B47", 79, "B47.CAB", 40, {{0, "MSCF"sv}}},
      {"B48", 80, "B48.BIN", 40, {{0, "FOXSQZ"sv}}},
      {"B49", 81, "B49.BIN", 40, {{0, ",AR7"sv}}},
      {"B50", 83, "B50.BIN", 40, {{0, "PPMZ"sv}}},
      {"B51", 84, "B51.BI_", 40, {{0, "SZDD\x88\xF0"sv}}},
      {"B52", 85, "B52.BIN", 40, {{0, "MP3\x1A"sv}}},
      {"B53", 86, "B53.BIN", 40, {{0, "OZ\xDD"sv}}},
      {"B54", 82, "B54.BIN", 40, {{0, "\x65\x5D\x13\x8C\x08\x01\x03\x00"sv}}},
      {"B55", 89, "B55.BIN", 40, {{0, "gW\x04\x01"sv}}},
      {"B56", 91, "B56.BIN", 40, {{3, "OctSqu"sv}}},
      {"B57", 92, "B57.BIN", 40, {{0, "\x05\x01\x01\x00"sv}}},
      {"B58", 94, "B58.SIT", 40, {{0, "SIT!"sv}}},
      {"B59", 95, "B59.BIN", 40, {{0, "\x01\x08\x0B\x08\xEF\x00\x9E" "2061"sv}}},
      {"B60", 97, "B60.BIN", 40, {{0, "UHA"sv}}},
      {"B61", 98, "B61.BIN", 40, {{0, "\x02" "AB"sv}}},
      {"B62", 99, "B62.BIN", 40, {{0, "CO\x00"sv}}},
      {"B63", 101, "B63.LZO", 40, {{0, "\x89" "LZO"sv}}},
      {"B64", 103, "B64.BIN", 40, {{0, "\x93\xB9\x06"sv}}},
      {"B65", 109, "B65.BIN", 40, {{0, "\x13\x5D\x65\x8C"sv}}},
      {"B66", 108, "B66.BIN", 40, {{0, "BOA"sv}}},
      {"B67", 96, "B67.BZ", 40, {{0, "BZ09"sv}}},
      {"B68", 100, "B68.BZ2", 40, {{0, "BZh9"sv}}},
      {"B69", 112, "B69.BIN", 40, {{0, "\x40\xE2\x01\x00"sv}}},
      {"B70", 113, "B70.BIN", 40, {{0, "\x1B\x03" "Descript"sv}}},
      {"B71", 114, "B71.BIN", 40, {{0, "Ora "sv}}},
      {"B72", 115, "B72.BIN", 40, {{0, "\x1A" "FC\x1A"sv}}},
      {"B73", 69, "B73.BIN", 40, {{0, "WIC"sv}}},
      {"B74", 75, "B74.BIN", 40, {{0, "OWS "sv}}},
      {"B75", 58, "B75.BIN", 40, {{0, "WWP"sv}}},
      {"B76", 31, "B76.GIF", 40, {{0, "GIF89a"sv}}},
      {"B77", 32, "B77.JPG", 40, {{0, "\xFF\xD8\xFF\xE0\x00\x10" "JFIF"sv}}},
      {"B78", 33, "B78.BIN", 40, {{0, "hsi1"sv}}},
      {"B79", 19, "B79.BIN", 40, {{3, "\xFF" "BSG"sv}}},
      {"B79", 19, "B79B.BIN", 40, {{1, "\x00\xAE\x07"sv}}},
      {"B80.1", 20, "B80A.BIN", 40, {{2, "-lZ5-"sv}}},
      {"B80.2", 107, "B80B.BIN", 40, {{2, "-lz5-"sv}}},
      {"B80.3", 47, "B80C.ARX", 40, {{2, "-lh1-"sv}}},
      {"B80.4", 62, "B80D.BIN", 40, {{2, "-lh7-"sv}}},
      {"B80.5", 4, "B80E.LZH", 40, {{2, "-lh5-"sv}}},
      {"B80.5", 4, "B80F.LZH", 40, {{3, "-lh5-"sv}}},
      {"B80.5", 4, "B80G.LZH", 40, {{11, "-lh0-"sv}}},
      {"B80.5", 4, "B80H.LZH", 40, {{2, "-TK1-"sv}}},
      {"B81", 34, "B81.AIN", 40, {{0, "!\x12"sv}}},
      {"B82", 10, "B82.UC2", 40, {{0, "UC2"sv}}},
      {"B83", 48, "B83.EXE", 40, {{28, "UC2X"sv}}},
      {"B84", 35, "B84.EXE", 35, {{32, "AIN"sv}}},
      {"B85", 27, "B85.EXE", 331, {{28, "LZ"sv}}},
      {"B86", 29, "B86.EXE", 331, {{0, "\x0B\x0E"sv}, {35, "dlz"sv}}},
      {"B86", 29, "B86B.EXE", 331, {{18, "\x9D\x89"sv}, {108, "dlz"sv}}},
      {"B87", 28, "B87.EXE", 331, {{46, "PK"sv}}},
      {"B88", 30, "B88.EXE", 331, {{28, "tz"sv}}},
      {"B89", 49, "B89.EXE", 40, {{28, "WWP"sv}}},
      {"B90", 47, "B90.EXE", 41, {{37, "$ARX"sv}}},
      {"B91", 105, "B91.EXE", 1000, {{0, kMz256}, {943, "InstallShield Self"sv}}},
      {"B92", 5, "B92.DWC", 40, {{-3, "DWC"sv}}},
      {"B93", 110, "B93.BIN", 40, {{0, "\x00"sv}, {-1, "\x01"sv}}},
      {"B94", 61, "B94.BIN", 40, {{-3, "PTx"sv}}},
      {"B95", 70, "B95.BIN", 40, {{2, "\x05"sv}, {-3, "\x00\x00z"sv}}},
      {"B95", 70, "B95B.BIN", 40, {{2, "\x0F"sv}, {-2, "RK"sv}}},
      {"B96.1", 88, "B961.BIN", 40, {{0, "jm"sv}, {-2, "jm"sv}}},
      {"B96.2", 87, "B962.BIN", 40, {{0, "xpa"sv}, {-2, "jm"sv}}},
      {"B96.3", 93, "B963.BIN", 40, {{0, "\xCD jm"sv}, {-2, "jm"sv}}},
      {"B96.4", 0, "B964.TAR", 40, {{-2, "jm"sv}}},
      {"B97", 77, "B97.ARI", 40, {}},
      {"B98", 104, "B98.TAR", 40, {}},
      {"B99", 106, "B99.CAR", 40, {}},
      {"B100", 102, "B100.SZ", 40, {{1, "\x00"sv}}},
      {"B101", 7, "B101.LBR", 40, {}},
      {"B102", 1, "ARC.ARC", 60, {{0, "\x1A\x08"sv}}},
      {"B102", 1, "ARC2.ARC", 60, {{0, "\x1A\x02"sv}, {29, "\x1A\x01"sv}}},
      {"B102", 9, "HYP.HYP", 60, {{0, "\x1A\x48"sv}}},
      {"B102", 16, "PAK.PAK", 60, {{0, "\x1A\x0A"sv}, {12, "\x14\x15\x13"sv}}},
      {"B102", 17, "ARCP.ARC", 60, {{0, "\x1A\x14"sv}, {12, "\x14\x15\x13"sv}}},
      {"B102", 0, "NONE.BIN", 60, {}},
      // clang-format on
  };
  return cases;
}

std::string Describe(const RowCase& c) { return std::string(c.row) + " " + c.name; }

}  // namespace

TEST(SignatureRows, EveryRowHasACase) {
  std::set<std::string> covered;
  for (const RowCase& c : Cases()) covered.insert(std::string(c.row).substr(0, std::string(c.row).find('.')));
  for (int i = 0; i < kCrushRowCount; ++i)
    EXPECT_TRUE(covered.count(std::string(kCrushRows[i].id))) << kCrushRows[i].id;
  for (int i = 0; i < kFormatRowCount; ++i)
    EXPECT_TRUE(covered.count(std::string(kFormatRows[i].id))) << kFormatRows[i].id;
}

TEST(SignatureRows, TablesAreInOrder) {
  for (int i = 0; i < kFormatRowCount; ++i) EXPECT_EQ(kFormatRows[i].id, "B" + std::to_string(i + 1));
  for (int i = 0; i < kCrushRowCount; ++i) EXPECT_EQ(kCrushRows[i].id, "A" + std::to_string(i + 1));
}

TEST(SignatureRows, EachCaseIsDecidedByItsRowInMemory) {
  for (const RowCase& c : Cases()) {
    std::string content = Build(c.size, c.pieces);
    Identification r = IdentifyFromView(identify_test::WholeView(content), ShortString(std::string("D:\\") + c.name));
    EXPECT_EQ(r.code, c.code) << Describe(c);
    EXPECT_EQ(r.row, c.row) << Describe(c);
  }
}

TEST(SignatureRows, EachCaseGivesItsCodeAsAFile) {
  identify_test::DriveD d;
  for (const RowCase& c : Cases()) d.Write(c.name, Build(c.size, c.pieces));
  for (const RowCase& c : Cases()) {
    job.IsMultiVolume = job.IsAvLocked = false;
    EXPECT_EQ(IdentifyArchive(ShortString(std::string("D:\\") + c.name)), c.code) << Describe(c);
  }
}
