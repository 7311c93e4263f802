// What QX leaves alone with the stand-ins installed: a type that only gets
// its report (nothing run, nothing made, exit 0), an image type that only
// /I names, and a type whose handler finds no unpacker on this machine.
#include <gtest/gtest.h>

#include "tests/unpackers/standin_tree.h"

namespace {

class LeftAlone : public StandInTree {};

TEST_F(LeftAlone, ReportedOrNoProgramFound) {
  struct {
    const char* file;
    std::string head;
    const char* says;
    int code;
  } cases[] = {
      // clang-format off
      {"A.DRY", "-H2O", "DRY (74)", 0},
      {"A.BZ", "BZ09", "BZip (96)", 0},
      {"A.OWS", "OWS ", "OWS (Fake!) (75)", 0},
      {"A.GIF", "GIF89a", "unknown (0)", 0},
      {"A.HA", std::string("HA\x01\x00", 4), "Decompress program not found!", 253},
      {"A.SQZ", "HLSQZ", "Decompress program not found!", 253},
      {"A.UC2", "UC2\x1A", "Decompress program not found!", 253},
      // clang-format on
  };
  for (const auto& c : cases) {
    Write(std::string("work/") + c.file, c.head + std::string(200, '\0'));
    RunResult r = Qx({c.file, "D:\\OUT\\"});
    EXPECT_EQ(r.exitCode, c.code) << c.file << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.file << r.out;
    EXPECT_FALSE(Exists("out")) << c.file;
  }
}

}  // namespace
