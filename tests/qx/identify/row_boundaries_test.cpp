// Boundaries of the signature rows, the probes and the executable path, each
// case built from the rules alone: a signature one byte before and after its
// offset, an earlier copy of it, case variants, size limits, flag bits, and
// the order in which rows and probes are tried.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qx/identify/identify.h"
#include "qx/identify/probes.h"
#include "qx/identify/type_names.h"
#include "qx/job.h"
#include "tests/qx/identify/test_files.h"

using namespace std::string_view_literals;
using identify_test::Build;
using identify_test::DriveD;
using identify_test::Mz;
using identify_test::Piece;
using identify_test::WholeView;

namespace {

struct CodeCase {
  const char* what;
  int size;
  std::vector<Piece> pieces;
  std::uint8_t code;
  const char* name = "X.BIN";  // below D:\ ; '\' separates directories
};

std::string DosName(const char* name) { return std::string("D:\\") + name; }

// Every case in memory, and as a real file when the name has no directory.
void ExpectCodes(const std::vector<CodeCase>& cases) {
  DriveD d;
  for (const CodeCase& c : cases) {
    std::string content = Build(c.size, c.pieces);
    Identification r = IdentifyFromView(WholeView(content), ShortString(DosName(c.name)));
    EXPECT_EQ(r.code, c.code) << c.what << " (row " << r.row << ")";
    if (std::string(c.name).find('\\') != std::string::npos) continue;
    d.Write(c.name, content);
    job.IsMultiVolume = job.IsAvLocked = false;
    EXPECT_EQ(IdentifyArchive(ShortString(DosName(c.name))), c.code) << c.what << " on disk";
    // Alone on the drive: "y.arx" and a later "Y.ARX" would be two host
    // files that differ only in case, and the DOS name stays with the first.
    d.Remove(c.name);
  }
}

}  // namespace

// "HA" at 0 is HA (12) in the format rows but Crush/HA (26) in the Crush
// rows: it shows whether the gate opened.
TEST(CrushGate, OpensOnlyForItsOffsets) {
  ExpectCodes({
      {"CRUSH$ at 33", 60, {{0, "HA"}, {33, "CRUSH$"}}, 12},
      {"CRUSH$ at 34", 60, {{0, "HA"}, {34, "CRUSH$"}}, 26},
      {"CRUSH$ at 35", 60, {{0, "HA"}, {35, "CRUSH$"}}, 12},
      {"CRUSH$ at 34, first at 20", 60, {{0, "HA"}, {20, "CRUSH$"}, {34, "CRUSH$"}}, 12},
      {".CRU at 22", 60, {{0, "HA"}, {22, ".CRU"}}, 12},
      {".CRU at 23", 60, {{0, "HA"}, {23, ".CRU"}}, 26},
      {".CRU at 38", 60, {{0, "HA"}, {38, ".CRU"}}, 26},
      {".CRU at 39", 60, {{0, "HA"}, {39, ".CRU"}}, 12},
      {".CRU at 30, first at 10", 60, {{0, "HA"}, {10, ".CRU"}, {30, ".CRU"}}, 12},
      {".Cru at 30", 60, {{0, "HA"}, {30, ".Cru"}}, 12},
      {".cru at 22", 100, {{0, "HA"}, {22, ".cru"}}, 12},
      {".cru at 23", 100, {{0, "HA"}, {23, ".cru"}}, 26},
      {".cru at 30", 100, {{0, "HA"}, {30, ".cru"}}, 26},
      {".cru at 31", 100, {{0, "HA"}, {31, ".cru"}}, 12},
      {".cru at 80", 100, {{0, "HA"}, {80, ".cru"}}, 12},
      {".cru at 81", 100, {{0, "HA"}, {81, ".cru"}}, 26},
      {".cru at 88", 100, {{0, "HA"}, {88, ".cru"}}, 26},
      {".cru at 89", 100, {{0, "HA"}, {89, ".cru"}}, 12},
      {".cru at 84, first at 5", 100, {{0, "HA"}, {5, ".cru"}, {84, ".cru"}}, 12},
      {".cru at 35 (only .CRU may stand there)", 100, {{0, "HA"}, {35, ".cru"}}, 12},
      {"CRUSH at 1", 60, {{1, "CRUSH"}}, 0},
      {"crush at 0", 60, {{0, "crush"}}, 0},
  });
}

TEST(CrushRows, RowsInOrderWithTheirOffsets) {
  ExpectCodes({
      {"A1 before A2", 60, {{0, "CRUSH"}, {5, "PK\x03\x04"sv}}, 46},
      {"A2", 60, {{0, "PK\x03\x04"sv}, {30, ".CRU"}}, 22},
      {"A2 at 1", 60, {{1, "PK\x03\x04"sv}, {30, ".CRU"}}, 0},
      {"A2 before A3", 60, {{0, "PK\x03\x04"sv}, {30, ".CRU"}, {40, ".ARJ"}}, 22},
      {"A3 60 EA at 1", 60, {{1, "\x60\xEA"sv}, {30, ".CRU"}}, 0},
      {"A3 60 EA at 3", 60, {{3, "\x60\xEA"sv}, {30, ".CRU"}}, 0},
      {"A3 .ARJ at 39", 60, {{30, ".CRU"}, {39, ".ARJ"}}, 0},
      {"A3 .ARJ at 40", 60, {{30, ".CRU"}, {40, ".ARJ"}}, 23},
      {"A3 .ARJ at 41", 60, {{30, ".CRU"}, {41, ".ARJ"}}, 0},
      {"A3 .ARJ at 40, first at 10", 60, {{10, ".ARJ"}, {30, ".CRU"}, {40, ".ARJ"}}, 0},
      {"A4 -lh at 1", 60, {{1, "-lh5-"}, {30, ".CRU"}}, 0},
      {"A4 -lh at 2", 60, {{2, "-lh5-"}, {30, ".CRU"}}, 24},
      {"A4 -lh at 3", 60, {{3, "-lh5-"}, {30, ".CRU"}}, 0},
      {"A4 -LH at 2", 60, {{2, "-LH5-"}, {30, ".CRU"}}, 0},
      {"A5 ZOO", 60, {{0, "ZOO"}, {30, ".CRU"}}, 25},
      {"A5 Zoo", 60, {{0, "Zoo"}, {30, ".CRU"}}, 0},
      {"A5 ZOO at 1", 60, {{1, "ZOO"}, {30, ".CRU"}}, 0},
      {"A6 Ha", 60, {{0, "Ha"}, {30, ".CRU"}}, 0},
      // The Crush rows alone decide: a ZOO signature at 20 is not looked at.
      {"A7 despite ZOO at 20", 60, {{20, "\xDC\xA7\xC4\xFD"sv}, {30, ".CRU"}}, 0},
  });
}

TEST(FormatRows, SignatureOffsetsAndFirstOccurrence) {
  ExpectCodes({
      // clang-format off
      {"B1 at 1", 40, {{1, "PK\x03\x04"sv}}, 0},
      {"B3 1F 8B 08 08", 40, {{0, "\x1F\x8B\x08\x08"sv}}, 38},
      {"B3 1F 9D 91", 40, {{0, "\x1F\x9D\x91"sv}}, 0},
      {"B33 1F 8B 08 09", 40, {{0, "\x1F\x8B\x08\x09"sv}}, 57},
      {"B4 at 3", 40, {{3, "\x60\xEA"sv}}, 0},
      {"B5 at 13", 40, {{13, "\x1A" "Jar\x1B\x00"sv}}, 0},
      {"B5 at 15", 40, {{15, "\x1A" "Jar\x1B\x00"sv}}, 0},
      {"B5 at 14 with 00 changed", 40, {{14, "\x1A" "Jar\x1B\x01"sv}}, 0},
      // The earlier copy makes B5 fail; the 1A at 0 with 4A after it is
      // then an ARC-style record of the HYP kind.
      {"B5 at 14, first at 0", 40, {{0, "\x1A" "Jar\x1B\x00"sv}, {14, "\x1A" "Jar\x1B\x00"sv}}, 9},
      {"B6 rar", 40, {{0, "rar!"}}, 0},
      {"B6 RE~", 40, {{0, "RE~_"}}, 0},
      {"B6 Rar at 1", 40, {{1, "Rar!"}}, 0},
      {"B6 before B7", 40, {{0, "Rar!"}, {7, "**VEX**"}}, 15},
      {"B7 at 6", 40, {{6, "**VEX**"}}, 0},
      {"B7 at 8", 40, {{8, "**VEX**"}}, 0},
      {"B7 **vex**", 40, {{7, "**vex**"}}, 0},
      {"B7 at 7, first at 0", 40, {{0, "**VEX**"}, {7, "**VEX**"}}, 0},
      {"B9 hlsqz", 40, {{0, "hlsqz"}}, 0},
      {"B10 SQWEz", 40, {{0, "SQWEz"}}, 0},
      {"B11 HPAk", 40, {{0, "HPAk"}}, 0},
      {"B12 91 3hf", 40, {{0, "\x91" "3hf"sv}}, 0},
      {"B13 at 19", 40, {{19, "\xDC\xA7\xC4\xFD"sv}}, 0},
      {"B13 at 21", 40, {{21, "\xDC\xA7\xC4\xFD"sv}}, 0},
      {"B13 at 20, first at 0", 40, {{0, "\xDC\xA7\xC4\xFD"sv}, {20, "\xDC\xA7\xC4\xFD"sv}}, 0},
      // "HA" one byte late is "UHA" with the filler: UHarc, not HA.
      {"B14 at 1", 40, {{1, "HA"}}, 97},
      {"B15 MDMD", 40, {{0, "MDMD"}}, 0},
      {"B16 LM 1A 09 00", 40, {{0, "LM\x1A\x09\x00"sv}}, 0},
      {"B16 LM 1A 08 01", 40, {{0, "LM\x1A\x08\x01"sv}}, 0},
      {"B17 at 2", 40, {{2, "LH5"}}, 0},
      {"B17 at 4", 40, {{4, "LH5"}}, 0},
      {"B17 lh5", 40, {{3, "lh5"}}, 0},
      {"B18 last byte 01", 40, {{0, "\xD4\x03" "SB \x01"sv}}, 0},
      {"B19 H[6] not -", 40, {{2, "-ah5x"}}, 0},
      {"B19 at 3", 40, {{3, "-ah5-"}}, 0},
      {"B20 80 at 1", 40, {{0, "\x01\x80\x01\x00"sv}}, 39},
      {"B20 85 at 1", 40, {{0, "\x01\x85\x01\x00"sv}}, 0},
      {"B20 84 at 1, 00 at 2", 40, {{0, "\x01\x84\x00\x00"sv}}, 0},
      {"B20 84 at 0 and 1", 40, {{0, "\x84\x84\x01\x00"sv}}, 0},
      {"B20 00 at 4 only", 40, {{0, "\x01\x82\x01\x01\x00"sv}}, 0},
      {"B21 lower-case name", 40, {{0, "\x01\x00\x00\x00"sv}}, 41, "y.cpz"},
      {"B21 00 00 00 at 0", 40, {{0, "\x00\x00\x00\x00"sv}}, 0, "Y.CPZ"},
      {"B21 .CPZ only in a directory", 40, {{0, "\x01\x00\x00\x00"sv}}, 0, "A.CPZ\\Y.BIN"},
      {"B22 JRCHIVE", 40, {{0, "JRCHIVE"}}, 0},
      {"B23 JARCs", 40, {{0, "JARCs"}}, 0},
      {"B24 DS 01", 40, {{0, "DS\x01"sv}}, 0},
      {"B25 PK 03 07", 40, {{0, "PK\x03\x07"sv}}, 0},
      {"B26 7 05", 40, {{0, "7\x05"sv}}, 0},
      {"B27 at 13", 40, {{13, "YC"}}, 0},
      {"B27 at 15", 40, {{15, "YC"}}, 0},
      {"B28 X1", 40, {{0, "X1"}}, 52},
      {"B28 Xhdr", 40, {{0, "Xhdr"}}, 0},
      {"B28 x1", 40, {{0, "x1"}}, 0},
      {"B30 AD 36 23", 40, {{0, "\xAD\x36\x23"sv}}, 0},
      {"B31 last byte", 40, {{0, "\x4E\xF5\x46\xE9\x6C\xE6"sv}}, 0},
      {"B32 LEOLZw", 40, {{0, "LEOLZw"}}, 0},
      {"B34 SCHF", 40, {{0, "SCHF"}}, 0},
      {"B35 PSa", 40, {{0, "PSa"}}, 0},
      {"B36 DSIGDC", 40, {{0, "DSIGDCx"}}, 0},
      {"B37 last byte", 40, {{0, "\x1F\x9F\x4A\x10\x0B"sv}}, 0},
      {"B38 A8 MP A9", 40, {{0, "\xA8" "MP\xA9"sv}}, 0},
      {"B39 76 FF at 1", 40, {{1, "\x76\xFF\x10"sv}}, 0},
      {"B40 nine letters", 40, {{0, "Vostrandex"}}, 0},
      {"B42 Esp", 40, {{0, "Esp"}}, 0},
      {"B43 last byte", 40, {{0, "\x01" "ZPK\x02"sv}}, 0},
      {"B44 BC 41", 40, {{0, "\xBC\x41"sv}}, 0},
      {"B45 UFa", 40, {{0, "UFa"}}, 0},
      {"B46 -h2O", 40, {{0, "-h2O"}}, 0},
      {"B47 MSCf", 40, {{0, "MSCf"}}, 0},
      {"B48 FOXSQz", 40, {{0, "FOXSQz"}}, 0},
      {"B49 .AR7", 40, {{0, ".AR7"}}, 0},
      {"B50 PPMz", 40, {{0, "PPMz"}}, 0},
      {"B51 SZDD 88 F1", 40, {{0, "SZDD\x88\xF1"sv}}, 0},
      {"B52 MP3 1B", 40, {{0, "MP3\x1B"sv}}, 0},
      {"B53 OZ DE", 40, {{0, "OZ\xDE"sv}}, 0},
      {"B54 last byte", 40, {{0, "\x65\x5D\x13\x8C\x08\x01\x03\x01"sv}}, 0},
      {"B55 gW 04 02", 40, {{0, "gW\x04\x02"sv}}, 0},
      {"B56 at 2", 40, {{2, "OctSqu"}}, 0},
      {"B56 at 4", 40, {{4, "OctSqu"}}, 0},
      {"B57 05 01 01 01", 40, {{0, "\x05\x01\x01\x01"sv}}, 0},
      {"B58 SIT?", 40, {{0, "SIT?"}}, 0},
      {"B59 last byte", 40, {{0, "\x01\x08\x0B\x08\xEF\x00\x9E" "2060"sv}}, 0},
      {"B60 UHa", 40, {{0, "UHa"}}, 0},
      {"B61 02 Ab", 40, {{0, "\x02" "Ab"sv}}, 0},
      {"B62 CO 01", 40, {{0, "CO\x01"sv}}, 0},
      {"B63 89 LZo", 40, {{0, "\x89" "LZo"sv}}, 0},
      {"B64 93 B9 07", 40, {{0, "\x93\xB9\x07"sv}}, 0},
      {"B65 last byte", 40, {{0, "\x13\x5D\x65\x8D"sv}}, 0},
      {"B66 BOa", 40, {{0, "BOa"}}, 0},
      {"B67 BZ00", 40, {{0, "BZ00"}}, 96},
      {"B67 BZ/9", 40, {{0, "BZ/9"}}, 0},
      {"B67 BZ:9", 40, {{0, "BZ:9"}}, 0},
      {"B67 BZ9/", 40, {{0, "BZ9/"}}, 0},
      {"B67 BZ9:", 40, {{0, "BZ9:"}}, 0},
      {"B68 BZh0", 40, {{0, "BZh0"}}, 100},
      {"B68 BZH9", 40, {{0, "BZH9"}}, 0},
      {"B68 BZh:", 40, {{0, "BZh:"}}, 0},
      {"B68 bZh9", 40, {{0, "bZh9"}}, 0},
      {"B69 40 E2 01 01", 40, {{0, "\x40\xE2\x01\x01"sv}}, 0},
      {"B70 descript", 40, {{0, "\x1B\x03" "descript"sv}}, 0},
      {"B71 Ora without blank", 40, {{0, "OraX"}}, 0},
      // 1A 46 is then an ARC-style record.
      {"B72 1A FC 1B", 40, {{0, "\x1A" "FC\x1B"sv}}, 1},
      {"B73 Wic", 40, {{0, "Wic"}}, 0},
      {"B74 OWS without blank", 40, {{0, "OWSX"}}, 0},
      {"B75 WWp", 40, {{0, "WWp"}}, 0},
      {"B76 Gif", 40, {{0, "Gif"}}, 0},
      {"B77 at 5", 40, {{5, "JFIF"}}, 0},
      {"B77 at 7", 40, {{7, "JFIF"}}, 0},
      {"B77 Jfif", 40, {{6, "Jfif"}}, 0},
      {"B78 HSI", 40, {{0, "HSI"}}, 0},
      {"B79 FF BSG at 0", 40, {{0, "\xFF" "BSG"sv}}, 19},
      {"B79 FF BSG at 1", 40, {{1, "\xFF" "BSG"sv}}, 19},
      {"B79 FF BSG at 2", 40, {{2, "\xFF" "BSG"sv}}, 0},
      {"B79 FF BSG at 4", 40, {{4, "\xFF" "BSG"sv}}, 0},
      {"B79 FF BSG at 3, first at 0", 40, {{0, "\xFF" "BSG"sv}, {3, "\xFF" "BSG"sv}}, 19},
      {"B79 00 AE 02", 40, {{1, "\x00\xAE\x02"sv}}, 19},
      {"B79 00 AE 03", 40, {{1, "\x00\xAE\x03"sv}}, 19},
      {"B79 00 AE 04", 40, {{1, "\x00\xAE\x04"sv}}, 0},
      {"B79 00 AE 03 at 2", 40, {{2, "\x00\xAE\x03"sv}}, 0},
      // 00 at 0 is no earlier copy of 00 AE 03.
      {"B79 00 00 AE 03", 40, {{0, "\x00\x00\xAE\x03"sv}}, 19},
      {"B81 21 12", 40, {{0, "!\x12"sv}}, 34},
      {"B81 21 11", 40, {{0, "!\x11"sv}}, 34},
      {"B81 21 13", 40, {{0, "!\x13"sv}}, 0},
      {"B82 UC2SFX Header", 40, {{0, "UC2SFX Header"}}, 10},
      {"B82 uc2", 40, {{0, "uc2"}}, 0},
      {"B82 UC2 at 1", 40, {{1, "UC2"}}, 0},
      // clang-format on
  });
}

TEST(FormatRows, OrderOfOverlappingRows) {
  ExpectCodes({
      {"B2 before B3", 500, {{0, "\x1F\x8B\x08\x08"sv}, {464, "GWinZip"}}, 2},
      {"B3 before B33", 40, {{0, "\x1F\x8B\x08\x08"sv}}, 38},
      {"B8 before B9", 7600, {{0, "HLSQZ"}, {7507, "**VEX"}}, 90},
      {"B29 before B39", 40, {{0, "\x76\xFF\x20"sv}}, 53},
      {"B82 before B83", 40, {{0, "UC2"}, {28, "UC2X"}}, 10},
      {"B93 before B94", 40, {{0, "\x00"sv}, {-3, "PT\x01"sv}}, 110},
      {"B95 RK after another T1", 40, {{2, "\x05"sv}, {-3, "PRK"sv}}, 70},
      {"B97 before B98", 40, {}, 77, "A.TAR\\B.ARI"},
      {"B98 before B99", 40, {}, 104, "A.CAR\\B.TAR"},
      {"B99 before B101", 40, {}, 106, "A.LBR\\B.CAR"},
  });
}

TEST(FormatRows, Codec) {
  ExpectCodes({
      {"H[2] = 1F", 40, {{0, "\x76\xFF\x1F"sv}}, 66},
      {"H[2] = 20", 40, {{0, "\x76\xFF\x20"sv}}, 53},
      {"H[2] = 3F", 40, {{0, "\x76\xFF\x3F"sv}}, 53},
      {"H[2] = 40", 40, {{0, "\x76\xFF\x40"sv}}, 66},
      {"H[6] = 20", 40, {{0, "\x76\xFF\x10UUU\x20"sv}}, 53},
      {"H[6] = 40", 40, {{0, "\x76\xFF\x10UUU\x40"sv}}, 66},
      {"76 FF at 4, H[2] = 30", 40, {{2, "\x30"sv}, {4, "\x76\xFF"sv}}, 53},
      {"76 FF at 4, H[6] = 3F", 40, {{4, "\x76\xFF\x3F"sv}}, 53},
      {"76 FF at 4, H[6] = 55", 40, {{4, "\x76\xFF"sv}}, 0},
      {"76 FF at 3", 40, {{3, "\x76\xFF\x30"sv}}, 0},
      {"76 FF at 4, first at 1", 40, {{1, "\x76\xFF"sv}, {4, "\x76\xFF\x30"sv}}, 0},
      {".DQT in a directory", 40, {{0, "\x76\xFF\x30"sv}}, 66, "A.DQT\\Y.BIN"},
      {".DqT", 40, {{0, "\x76\xFF\x30"sv}}, 53, "Y.DqT"},
      {"DQT without dot", 40, {{0, "\x76\xFF\x30"sv}}, 53, "YDQT.BIN"},
  });
}

TEST(FormatRows, LzhFamily) {
  ExpectCodes({
      {"-l at 2, H[6] -", 40, {{2, "-lh5-"}}, 4},
      {"-l at 2, H[6] x", 40, {{2, "-lh5x"}}, 0},
      {"-l at 1", 40, {{1, "-lh5-"}}, 0},
      {"-l at 3, H[7] -", 40, {{3, "-lh5-"}}, 4},
      {"-l at 4", 40, {{4, "-lh5-"}}, 0},
      {"-l at 10", 40, {{10, "-lh5-"}}, 0},
      {"-l at 11, H[15] -", 40, {{11, "-lh5-"}}, 4},
      {"-l at 12", 40, {{12, "-lh5-"}}, 0},
      // The first "-l" is at 2, so the one at 11 does not count.
      {"-l at 2 without -, -l at 11", 40, {{2, "-lZ5x"}, {11, "-lh5-"}}, 0},
      {"-L at 2", 40, {{2, "-Lh5-"}}, 0},
      {"-TK1- at 2", 40, {{2, "-TK1-"}}, 4},
      {"-TK1- at 3", 40, {{3, "-TK1-"}}, 0},
      {"-tk1- at 2", 40, {{2, "-tk1-"}}, 0},
      {"-lZ at 3 is LZH", 40, {{3, "-lZ5-"}}, 4},
      {"-lz at 3 is LZH", 40, {{3, "-lz5-"}}, 4},
      {"-lh7- at 3 is LZH", 40, {{3, "-lh7-"}}, 4},
      {"-lh7- at 2", 40, {{2, "-lh7-"}}, 62},
      {"-lh1- at 2, .arx", 40, {{2, "-lh1-"}}, 47, "y.arx"},
      {"-lh1- at 3, .ARX", 40, {{3, "-lh1-"}}, 4, "Y.ARX"},
      {"-lh1- at 2, .ARX directory", 40, {{2, "-lh1-"}}, 4, "A.ARX\\Y.BIN"},
      {"-lh2- at 2, .ARX", 40, {{2, "-lh2-"}}, 4, "Y.ARX"},
      {"-lZ at 2 before .ARX", 40, {{2, "-lZ1-"}}, 20, "Y.ARX"},
  });
}

TEST(FormatRows, TrailerRows) {
  ExpectCodes({
      {"B41 without ZAR tail", 40, {{0, "\x00\x06"sv}}, 68},
      // TTComp gives way to a ZAR trailer, which B94 then takes.
      {"B41 with ZAR tail", 40, {{0, "\x00\x06"sv}, {-3, "PTU"}}, 61},
      {"B92 DWc", 40, {{-3, "DWc"}}, 0},
      {"B92 DWC not last", 40, {{-4, "DWC"}}, 0},
      {"B93 no 00 at 0", 40, {{-1, "\x01"sv}}, 0},
      {"B93 tail 02", 40, {{0, "\x00"sv}, {-1, "\x02"sv}}, 0},
      {"B94 Pt", 40, {{-3, "Pt"}}, 0},
      {"B94 PT as T2 T3", 40, {{-2, "PT"}}, 0},
      {"B95 T3 = 30", 40, {{2, "\x05"sv}, {-3, "\x00\x00\x30"sv}}, 70},
      {"B95 T3 = 2F", 40, {{2, "\x05"sv}, {-3, "\x00\x00\x2F"sv}}, 0},
      {"B95 T3 = 7A", 40, {{2, "\x05"sv}, {-3, "\x00\x00\x7A"sv}}, 70},
      {"B95 T3 = 7B", 40, {{2, "\x05"sv}, {-3, "\x00\x00\x7B"sv}}, 0},
      {"B95 T1 not 00", 40, {{2, "\x05"sv}, {-3, "\x01\x00\x30"sv}}, 0},
      {"B95 H[2] = 10", 40, {{2, "\x10"sv}, {-2, "RK"}}, 0},
      {"B95 H[2] = 00", 40, {{2, "\x00"sv}, {-2, "RK"}}, 70},
      {"B95 rk", 40, {{2, "\x05"sv}, {-2, "rk"}}, 0},
      {"B96 jm at 1", 40, {{1, "jm"}, {-2, "jm"}}, 0},
      {"B96 JM tail is no XPack", 40, {{0, "jm"}, {-2, "JM"}}, 7, "Y.LBR"},
      {"B96 xpa at 1", 40, {{1, "xpa"}, {-2, "jm"}}, 0},
      {"B96 CD 20 6A 6E", 40, {{0, "\xCD jn"sv}, {-2, "jm"}}, 0},
      // No later row is tried once the XPack trailer is there.
      {"B96 stops the name rows", 40, {{-2, "jm"}}, 0, "Y.LBR"},
      {"B96 stops the ARC walk", 40, {{0, "\x1A\x08"sv}, {-2, "jm"}}, 0},
  });
}

TEST(FormatRows, NameRowsAndTheArcWalk) {
  ExpectCodes({
      {".ari lower case", 40, {}, 77, "y.ari"},
      {".tar lower case", 40, {}, 104, "y.tar"},
      {".car lower case", 40, {}, 106, "y.car"},
      {".lbr lower case", 40, {}, 7, "y.lbr"},
      {"ARI without dot", 40, {}, 0, "ARI.BIN"},
      {".TAR in a directory", 40, {}, 104, "Y.TAR\\Z.BIN"},
      {".SZ with 00 at 1", 40, {{1, "\x00"sv}}, 102, "Y.SZ"},
      {".SZ without 00 at 1", 40, {}, 0, "Y.SZ"},
      {".SZ with 00 at 0 and 1", 40, {{0, "\x00\x00"sv}}, 0, "Y.SZ"},
      {".sz lower case", 40, {{1, "\x00"sv}}, 102, "y.sz"},
      {"00 at 1 without .SZ", 40, {{1, "\x00"sv}}, 0},
      {"ARC record then a record of another kind", 60, {{0, "\x1A\x09"sv}, {29, "\x1A\x0A"sv}}, 1},
      {"ARC record then no 1A", 60, {{0, "\x1A\x09"sv}}, 1},
      {"ARC record then a short read", 40, {{0, "\x1A\x09"sv}}, 1},
      {"ARC R1 = 47", 60, {{0, "\x1A\x47"sv}}, 1},
      {"ARC R1 = 48", 60, {{0, "\x1A\x48"sv}}, 9},
      {"HYP over PAK", 60, {{0, "\x1A\x48"sv}, {12, "\x14\x15\x13"sv}}, 9},
      {"ARC+ without PAK mark", 60, {{0, "\x1A\x14"sv}}, 17},
      {"PAK mark one byte late", 60, {{0, "\x1A\x0A"sv}, {13, "\x14\x15\x13"sv}}, 1},
      {"PAK in the second record", 60, {{0, "\x1A\x01"sv}, {29, "\x1A\x0B"sv}, {41, "\x14\x15\x13"sv}}, 16},
      {"1A at 1 only", 60, {{1, "\x1A\x08"sv}}, 0},
      {"a 29-byte record needs 29 bytes", 28, {{0, "\x1A\x08"sv}}, 0},
  });
}

TEST(ArchiveFlagBits, BitsAndTheirBytes) {
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::uint8_t code;
    bool mv, av;
  } cases[] = {
      // clang-format off
      {"ARJ at 2, mv from byte 8", {{2, "\x60\xEA"sv}, {8, "\x04"sv}, {10, "\x00"sv}}, 8, true, false},
      {"ARJ at 2, lock bit 1 of byte 10", {{2, "\x60\xEA"sv}, {8, "\x00"sv}, {10, "\x02"sv}}, 8, false, true},
      {"ARJ at 2, byte 8 lock bits ignored", {{2, "\x60\xEA"sv}, {8, "\x42"sv}, {10, "\x00"sv}}, 8, false, false},
      {"ARJ at 0, lock bit 1 of byte 8", {{0, "\x60\xEA"sv}, {8, "\x02"sv}, {10, "\x00"sv}}, 8, false, true},
      {"ARJ at 0, other bits", {{0, "\x60\xEA"sv}, {8, "\xB9"sv}, {10, "\xFB"sv}}, 8, false, false},
      {"RAR bits 0 and 5", {{0, "Rar!"}, {10, "\x21"sv}}, 15, true, true},
      {"RAR other bits", {{0, "Rar!"}, {10, "\xDA"sv}}, 15, false, false},
      {"RAR flags not from byte 9 or 11", {{0, "Rar!"}, {9, "\xFF"sv}, {10, "\x00"sv}, {11, "\xFF"sv}}, 15, false, false},
      {"VEX bit 4", {{6, "\x10"sv}, {7, "**VEX**"}}, 90, false, true},
      {"VEX other bits", {{6, "\xA7"sv}, {7, "**VEX**"}}, 90, false, false},
      {"Crush/ARJ carries no flags", {{0, "\x60\xEA"sv}, {8, "\x46"sv}, {30, ".CRU"}}, 23, false, false},
      // clang-format on
  };
  DriveD d;
  for (const Case& c : cases) {
    std::string content = Build(40, c.pieces);
    Identification r = IdentifyFromView(WholeView(content), ShortString("D:\\X.BIN"));
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.isMultiVolume, c.mv) << c.what;
    EXPECT_EQ(r.isAvLocked, c.av) << c.what;
    d.Write("F.BIN", content);
    job.IsMultiVolume = job.IsAvLocked = false;
    EXPECT_EQ(IdentifyArchive(ShortString("D:\\F.BIN")), c.code) << c.what;
    EXPECT_EQ(job.IsMultiVolume, c.mv) << c.what;
    EXPECT_EQ(job.IsAvLocked, c.av) << c.what;
  }
}

TEST(ArchiveFlagBits, SelfExtractorRowsSetNone) {
  // Header bytes that would set both flags for ARJ, RAR and VEX alike.
  std::vector<Piece> flagBytes = {{6, "\x58"sv}, {8, "\x46"sv}, {10, "\x25"sv}};
  struct Case {
    const char* what;
    int size;
    std::vector<Piece> pieces;
    std::uint8_t code;
  } cases[] = {
      {"UC2 mark with VEX mark", 7600, {{28, "UC2X"}, {7507, "**VEX"}}, 90},
      {"WWPack mark with VEX mark", 7600, {{28, "WWP"}, {7507, "**VEX"}}, 90},
  };
  DriveD d;
  for (const Case& c : cases) {
    std::vector<Piece> pieces = flagBytes;
    pieces.insert(pieces.end(), c.pieces.begin(), c.pieces.end());
    std::string content = Build(c.size, pieces);
    Identification r = IdentifyFromView(WholeView(content), ShortString("D:\\X.EXE"));
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_FALSE(r.carriesFlags) << c.what;
    d.Write("S.EXE", content);
    job.IsMultiVolume = job.IsAvLocked = false;
    EXPECT_EQ(IdentifyArchive(ShortString("D:\\S.EXE")), c.code) << c.what;
    EXPECT_FALSE(job.IsMultiVolume) << c.what;
    EXPECT_FALSE(job.IsAvLocked) << c.what;
  }
}

TEST(ProbeRows, OffsetsLengthsAndFirstOccurrence) {
  struct Case {
    const char* what;
    bool (*probe)(const FileView&);
    int size;
    std::vector<Piece> pieces;
    bool holds;
  } cases[] = {
      {"ZIP step 1 gWinZip", ProbeZipSfx, 500, {{464, "gWinZip"}}, false},
      {"ZIP step 4 needs 03", ProbeZipSfx, 800, {{780, "\x04SFX"sv}}, false},
      {"ZIP step 4 at 781", ProbeZipSfx, 800, {{781, "\x03SFX"sv}}, false},
      {"ZIP step 6 WinZip at 16057", ProbeZipSfx, 16100, {{16057, "WinZip"}}, false},
      {"ZIP step 12 lower case", ProbeZipSfx, 500, {{-34, "windows Self-Installing Executable"}}, false},
      {"ZIP step 12 one byte early", ProbeZipSfx, 500, {{-35, "Windows Self-Installing Executable"}}, false},
      {"ZIP step 12 in a 34-byte file", ProbeZipSfx, 34, {{0, "Windows Self-Installing Executable"}}, true},
      {"VEX mark at 7508", ProbeVexSfx, 7600, {{7508, "**VEX"}}, false},
      {"VEX mark at 7506", ProbeVexSfx, 7600, {{7506, "**VEX"}}, false},
      {"VEX mark *VEX", ProbeVexSfx, 7600, {{7507, "*_VEX"}}, false},
      {"RSFX at 27", ProbeRarSfx, 40, {{27, "RSFX"}}, false},
      {"RSFX at 29", ProbeRarSfx, 40, {{29, "RSFX"}}, false},
      {"RSFX at 28, first at 3", ProbeRarSfx, 40, {{3, "RSFX"}, {28, "RSFX"}}, false},
      {"Rar! at 61439", ProbeRarSfx, 61500, {{61439, "Rar!"}}, false},
      {"rar! at 61440", ProbeRarSfx, 61500, {{61440, "rar!"}}, false},
      {"AIN at 31", ProbeAinSfx, 40, {{31, "AIN"}}, false},
      {"AIN at 33", ProbeAinSfx, 40, {{33, "AIN"}}, false},
      {"ain at 32", ProbeAinSfx, 40, {{32, "ain"}}, false},
      {"UC2X at 28, first at 10", ProbeUc2Sfx, 40, {{10, "UC2X"}, {28, "UC2X"}}, false},
      {"UC2X at 29", ProbeUc2Sfx, 40, {{29, "UC2X"}}, false},
      {"UC2X at 28 in 32 bytes", ProbeUc2Sfx, 32, {{28, "UC2X"}}, true},
      {"WWP at 28 in 31 bytes", ProbeWwpack, 31, {{28, "WWP"}}, true},
      {"WWP at 27", ProbeWwpack, 40, {{27, "WWP"}}, false},
      {"WWP at 28, first at 0", ProbeWwpack, 40, {{0, "WWP"}, {28, "WWP"}}, false},
      {"$ARX at 4", ProbeArxSfx, 50, {{4, "$ARX"}}, false},
      {"$ARX at 6", ProbeArxSfx, 50, {{6, "$ARX"}}, false},
      {"$ARX at 36", ProbeArxSfx, 50, {{36, "$ARX"}}, false},
      {"$ARX at 37, first at 20", ProbeArxSfx, 50, {{20, "$ARX"}, {37, "$ARX"}}, false},
      {"$ARX at 5 and 37", ProbeArxSfx, 50, {{5, "$ARX"}, {37, "$ARX"}}, true},
      {"$arx at 5", ProbeArxSfx, 50, {{5, "$arx"}}, false},
      // The executable compressors test bytes, not first occurrences.
      {"LZ at 28 after LZ at 10", ProbeLzexe, 331, {{10, "LZ"}, {28, "LZ"}}, true},
      {"LZ at 27", ProbeLzexe, 331, {{27, "LZ"}}, false},
      {"Lz at 28", ProbeLzexe, 331, {{28, "Lz"}}, false},
      {"tz at 28 after tz at 3", ProbeTinyProg, 331, {{3, "tz"}, {28, "tz"}}, true},
      {"TZ at 28", ProbeTinyProg, 331, {{28, "TZ"}}, false},
      {"PK at 30 after PK at 5", ProbePklite, 331, {{5, "PK"}, {30, "PK"}}, true},
      {"PK at 31", ProbePklite, 331, {{31, "PK"}}, false},
      {"PK at 45", ProbePklite, 331, {{45, "PK"}}, false},
      {"K at 31, P at 46", ProbePklite, 331, {{31, "K"}, {46, "P"}}, false},
      {"PK at 46 in 331 bytes", ProbePklite, 331, {{46, "PK"}}, true},
      {"PK at 46 in 330 bytes", ProbePklite, 330, {{46, "PK"}}, false},
      {"tz at 28 in 330 bytes", ProbeTinyProg, 330, {{28, "tz"}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.probe(WholeView(Build(c.size, c.pieces))), c.holds) << c.what;
}

TEST(ProbeRows, DietRules) {
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    bool holds;
  } cases[] = {
      {"rule 1", {{0, "\x0B\x0E"sv}, {35, "dlz"}}, true},
      {"rule 1 dlz at 36", {{0, "\x0B\x0E"sv}, {36, "dlz"}}, false},
      {"rule 1 marker at 18", {{18, "\x0B\x0E"sv}, {35, "dlz"}}, false},
      {"rule 2", {{0, "\xF9\x9C"sv}, {65, "dlz"}}, true},
      {"rule 2 with the marker of rule 1", {{0, "\x0B\x0E"sv}, {65, "dlz"}}, false},
      {"rule 3", {{18, "\x9D\x89"sv}, {87, "dlz"}}, true},
      {"rule 4", {{0, "\x9D\x89"sv}, {87, "dlz"}}, true},
      {"rule 4 dlz at 86", {{0, "\x9D\x89"sv}, {86, "dlz"}}, false},
      {"rule 5", {{18, "\x9D\x89"sv}, {107, "dlz"}}, true},
      {"rule 5 marker at 0", {{0, "\x9D\x89"sv}, {107, "dlz"}}, false},
      {"rule 6 marker at 0", {{0, "\x9D\x89"sv}, {108, "dlz"}}, false},
      {"dlz at 106", {{18, "\x9D\x89"sv}, {106, "dlz"}}, false},
      {"DLZ at 108", {{18, "\x9D\x89"sv}, {108, "DLZ"}}, false},
      {"marker bytes swapped", {{18, "\x89\x9D"sv}, {108, "dlz"}}, false},
      {"rule 1 marker at 1", {{1, "\x0B\x0E"sv}, {35, "dlz"}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProbeDiet(WholeView(Build(331, c.pieces))), c.holds) << c.what;
    EXPECT_FALSE(ProbeDiet(WholeView(Build(330, c.pieces)))) << c.what << " in 330 bytes";
  }
}

TEST(ProbeRows, ProbeRowsInOrder) {
  ExpectCodes({
      {"UC2 self-extractor before AIN", 400, {{28, "UC2X"}, {32, "AIN"}}, 48},
      {"AIN before LZExe", 400, {{28, "LZ"}, {32, "AIN"}}, 35},
      {"LZExe before Diet", 400, {{0, "\x0B\x0E"sv}, {28, "LZ"}, {35, "dlz"}}, 27},
      {"Diet before PKLite", 400, {{0, "\x0B\x0E"sv}, {30, "PK"}, {35, "dlz"}}, 29},
      {"PKLite before TinyProg", 400, {{28, "tz"}, {30, "PK"}}, 28},
      {"TinyProg in 331 bytes", 331, {{28, "tz"}}, 30},
      {"WWPack before ARX", 400, {{5, "$ARX"}, {28, "WWP"}}, 49},
      {"ARX before InstallShield", 1000, {{0, "MZ\x00\x01\x01\x00"sv}, {37, "$ARX"}, {943, "InstallShield Self"}}, 47},
      {"InstallShield before DWC", 1000, {{0, "MZ\x00\x01\x01\x00"sv}, {943, "InstallShield Self"}, {-3, "DWC"}}, 105},
      {"InstallShield needs all 18 bytes", 1000, {{0, "MZ\x00\x01\x01\x00"sv}, {943, "InstallShield Selt"}}, 0},
      {"LZExe in 330 bytes falls through", 330, {{28, "LZ"}, {-3, "DWC"}}, 5},
      {"ZIP self-extractor before RAR", 71700, {{464, "GWinZip"}, {71680, "Rar!"}}, 2},
      {"RAR self-extractor before VEX", 71700, {{7507, "**VEX"}, {71680, "Rar!"}}, 15},
  });
}

TEST(ExecutableImage, ImageSizeAndTheHeaderAfterIt) {
  struct Size {
    std::uint16_t lastPage, pages;
    std::int32_t size;
  } sizes[] = {
      // clang-format off
      {0x100, 1, 256}, {0, 1, 0}, {0, 2, 512}, {0x1FF, 3, 1535}, {600, 1, 600},
      {0, 512, 511 * 512}, {0x1FF, 512, 511 * 512 + 511}, {0x0102, 0x0002, 770},
      // clang-format on
  };
  for (const Size& s : sizes) {
    EXPECT_EQ(ExeImageSize(WholeView(Build(40, {{0, Mz(s.lastPage, s.pages)}}))), s.size)
        << s.lastPage << " " << s.pages;
  }
  EXPECT_FALSE(IsDosExe(WholeView(Build(40, {{0, Mz(0, 1)}}))));  // image size 0
  // Zero pages never make an executable, whatever the last-page count.
  for (std::uint16_t lastPage : {0, 1, 511, 512, 600, 0xFFFF}) {
    EXPECT_LT(ExeImageSize(WholeView(Build(40, {{0, Mz(lastPage, 0)}}))), 0) << lastPage;
    EXPECT_FALSE(IsDosExe(WholeView(Build(40, {{0, Mz(lastPage, 0)}})))) << lastPage;
  }
  EXPECT_FALSE(IsDosExe(WholeView(Build(40, {{0, "Mz\x00\x01\x01\x00"sv}}))));
  EXPECT_FALSE(IsDosExe(WholeView(Build(40, {{0, "mz\x00\x01\x01\x00"sv}}))));

  ExpectCodes({
      {"ZIP at the image end", 600, {{0, Mz(0x100, 1)}, {256, "PK\x03\x04"sv}}, 2, "A.EXE"},
      {"ZIP one byte after the image end", 600, {{0, Mz(0x100, 1)}, {257, "PK\x03\x04"sv}}, 0, "B.EXE"},
      {"ZIP one byte before the image end", 600, {{0, Mz(0x100, 1)}, {255, "PK\x03\x04"sv}}, 0, "C.EXE"},
      {"header offsets count from the image end", 600, {{0, Mz(0x100, 1)}, {256 + 14, "YC"}}, 51, "D.EXE"},
      {"image size 0: the header is the file start", 600, {{0, Mz(0, 1)}, {14, "YC"}}, 51, "E.EXE"},
      {"zero pages: the header is the file start", 600, {{0, Mz(0x100, 0)}, {14, "YC"}}, 51, "F.EXE"},
      {"a short header after the image", 270, {{0, Mz(0x100, 1)}, {256, "\x60\xEA"sv}}, 8, "G.EXE"},
      {"L = 0 adds nothing", 1200, {{0, Mz(0, 3)}, {1024, "HPAK"}}, 13, "H.EXE"},
      {"the ARC walk starts at the image end", 600, {{0, Mz(0x100, 1)}, {256, "\x1A\x48"sv}}, 9, "I.EXE"},
      {"trailers count from the file end", 600, {{0, Mz(0x100, 1)}, {-3, "DWC"}}, 5, "K.EXE"},
      {"the file start is no header for an exe", 600, {{0, Mz(0x100, 1)}, {14, "YC"}}, 0, "M.EXE"},
      {"probes count from the file start", 600, {{0, Mz(0x100, 1)}, {28, "UC2X"}}, 48, "L.EXE"},
  });
}

TEST(ExecutableImage, FlagsComeFromTheHeaderAfterTheImage) {
  std::string s = Build(600, {{0, Mz(0x100, 1)}, {8, "\xFF"sv}, {256 + 6, "\x08**VEX**"sv}});
  Identification r = IdentifyFromView(WholeView(s), ShortString("D:\\X.EXE"));
  EXPECT_EQ(r.code, 90);
  EXPECT_TRUE(r.isMultiVolume);
  EXPECT_FALSE(r.isAvLocked);
}

TEST(TypeNameList, EveryNameAsListed) {
  const char* names[116] = {
      "unknown",
      "ARC",
      "ZIP",
      "ZOO",
      "LZH",
      "DWC",
      "MDCD",
      "LBR",
      "ARJ",
      "HYP",
      "UC2",
      "HAP",
      "HA",
      "HPack",
      "SQZ (Squeeze It)",
      "RAR",
      "PAK",
      "ARC+",
      "LIM",
      "BSN (BSA/PTS-DOS)",
      "PUT",
      "SQWEZ",
      "Crush/ZIP",
      "Crush/ARJ",
      "Crush/LZH",
      "Crush/ZOO",
      "Crush/HA",
      "LZExe",
      "PKLite",
      "Diet",
      "TinyProg",
      "GIF",
      "JPG (JFIF)",
      "JPG (HSI)",
      "AIN",
      "AINEXE",
      "SAR",
      "BS2/BSArc",
      "GZIP/Comp 4.3",
      "ACB",
      "MAR",
      "CPZ (CPShrink)",
      "JRC",
      "JArcs",
      "Quantum",
      "ReSOF",
      "Crush/uncomp.",
      "ARX",
      "UCEXE",
      "WWPack",
      "QuArk",
      "YAC",
      "X1",
      "Codec",
      "AMGC",
      "NuLIB",
      "PAKLeo (PLL)",
      "TGZ",
      "WWPack data file",
      "ChArc",
      "PSA",
      "ZAR",
      "LHark",
      "CrossePAC",
      "Freeze",
      "KBoom",
      "NSQ",
      "DPA",
      "TTComp",
      "WIC (Fake!)",
      "RKive",
      "JAR",
      "ESP",
      "ZPack",
      "DRY",
      "OWS (Fake!)",
      "SKY",
      "ARI",
      "UFA",
      "Microsoft CAB",
      "FOXSQZ",
      "AR7",
      "TSComp",
      "PPMZ",
      "MS Compress",
      "MP3 (Varnok)",
      "ZET",
      "XPack Data",
      "XPack Diskimage",
      "ARQ",
      "VEX",
      "Squash",
      "Terse",
      "XPack single data",
      "Stuffit (Mac)",
      "PUCrunch",
      "BZip",
      "UHarc",
      "ABComp",
      "CMP (Quellin)",
      "BZip2",
      "LZO",
      "szip",
      "Splint",
      "TAR",
      "InstallShield",
      "CAR",
      "LZS",
      "BOA",
      "InstallShield Z",
      "ARG",
      "Gather",
      "Pack Magic",
      "BTS",
      "ELI 5750",
      "QFC",
  };
  for (int code = 0; code <= 115; ++code) EXPECT_EQ(kTypeNames[code], names[code]) << code;
  EXPECT_EQ(kTypeNames[255], "File not found");
  for (int code = 116; code <= 254; ++code) EXPECT_TRUE(kTypeNames[code].empty()) << code;
}

TEST(IdentifyArchiveNames, NamesThatAreNoExistingFile) {
  DriveD d;
  d.Write("W1.ZIP", Build(40, {{0, "PK\x03\x04"sv}}));
  d.MakeDir("DIR.ZIP");
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\W1.ZIP")), 2);
  // Wildcards are not expanded: no such file, even when one would match.
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\W?.ZIP")), 255);
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\W*.ZIP")), 255);
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\DIR.ZIP")), 255);
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\DIR.ZIP\\")), 255);
}
