// The identification report line and the type name table.
#include <gtest/gtest.h>

#include <string>

#include "qx/identify/report.h"
#include "qx/identify/type_names.h"
#include "qx/job.h"

namespace {

struct Flags {
  bool quiet, identifyOnly, mv, av;
};

std::string Report(const char* name, std::uint8_t code, Flags f) {
  options.Quiet = f.quiet;
  options.IdentifyOnly = f.identifyOnly;
  job.IsMultiVolume = f.mv;
  job.IsAvLocked = f.av;
  testing::internal::CaptureStdout();
  ReportType(ShortString(name), code);
  std::string out = testing::internal::GetCapturedStdout();
  options = Options();
  job.IsMultiVolume = job.IsAvLocked = false;
  return out;
}

}  // namespace

TEST(ReportType, WritesTheLineWithFlagsAndCode) {
  struct Case {
    const char* name;
    std::uint8_t code;
    Flags flags;
    const char* expected;
  } cases[] = {
      // clang-format off
      {"D:\\IN\\DATA.ZIP", 2, {false, true, false, false},
       "\r\nThe archive type of D:\\IN\\DATA.ZIP is:  ZIP (2)\r\n"},
      {"D:\\IN\\BACKUP.ARJ", 8, {false, true, true, false},
       "\r\nThe archive type of D:\\IN\\BACKUP.ARJ is:  ARJ  (multiple volume archive) (8)\r\n"},
      {"D:\\IN\\X.VEX", 90, {false, true, true, true},
       "\r\nThe archive type of D:\\IN\\X.VEX is:  VEX  (mv archive + AV-secured/locked) (90)\r\n"},
      {"X.RAR", 15, {false, false, false, true},
       "\r\nThe archive type of X.RAR is:  RAR  (AV-secured/locked) (15)\r\n"},
      {"*.ZZZ", 255, {false, false, false, false},
       "\r\nThe archive type of *.ZZZ is:  File not found (255)\r\n"},
      {"A.BIN", 0, {false, true, false, false}, "\r\nThe archive type of A.BIN is:  unknown (0)\r\n"},
      {"A\x1B[2JB.\x7F", 0, {false, true, false, false}, "\r\nThe archive type of A?[2JB.? is:  unknown (0)\r\n"},
      {"A.MP3", 85, {false, false, false, false}, "\r\nThe archive type of A.MP3 is:  MP3 (Varnok) (85)\r\n"},
      {"A.CMP", 99, {false, false, false, false}, "\r\nThe archive type of A.CMP is:  CMP (Quellin) (99)\r\n"},
      {"A.WIC", 69, {false, false, false, false}, "\r\nThe archive type of A.WIC is:  WIC (Fake!) (69)\r\n"},
      // /Q silences the report, but not under /I nor for a pattern without matches.
      {"A.BIN", 0, {true, false, false, false}, ""},
      {"A.ZIP", 2, {true, false, false, false}, ""},
      {"A.ZIP", 2, {true, true, false, false}, "\r\nThe archive type of A.ZIP is:  ZIP (2)\r\n"},
      {"*.ZZZ", 255, {true, false, false, false},
       "\r\nThe archive type of *.ZZZ is:  File not found (255)\r\n"},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(Report(c.name, c.code, c.flags), c.expected) << c.name;
}

TEST(TypeNames, TableHoldsEveryCodeAndNothingElse) {
  for (int code = 0; code < 256; ++code) {
    bool named = code <= 115 || code == 255;
    EXPECT_EQ(!TypeName(code).Empty(), named) << code;
    EXPECT_LE(kTypeNames[code].size(), 22u) << code;
    EXPECT_EQ(TypeName(code).View(), kTypeNames[code]) << code;
  }
  EXPECT_EQ(TypeName(14), "SQZ (Squeeze It)");
  EXPECT_EQ(TypeName(19), "BSN (BSA/PTS-DOS)");
  EXPECT_EQ(TypeName(46), "Crush/uncomp.");
  EXPECT_EQ(TypeName(93), "XPack single data");
  EXPECT_EQ(TypeName(111), "Gather");
  EXPECT_EQ(TypeName(115), "QFC");
}
