// Lines longer than DOS allows are cut at 255 characters.
#include <gtest/gtest.h>

#include <string>

#include "qx/dispatch/dispatch.h"
#include "tests/qx/dispatch/dispatch_fixture.h"

namespace {

// The line is cut at 255 characters, redirection included.
TEST_F(DispatchTest, RedirectedLineIsCutAt255) {
  Write("work/ZOO.EXE");
  job.TypeCode = 3;
  options.Quiet = true;
  job.FileSpecs = " " + std::string(240, 'F');
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  std::string whole = "ZOO xq A.DAT  " + std::string(240, 'F') + " >NUL";
  EXPECT_EQ(fakeLauncher.runs[0].line, whole.substr(0, 255));
}

// A composed line is cut at 255 characters, redirection included.
struct LongCase {
  const char* name;
  int code;
  const char* switches;
  const char* tool;
  bool longPassword;  // else long file specifications
  const char* head;   // the line up to the long field
  const char* tail;   // the line after it
};

const LongCase kLongCases[] = {
    {"vex_password", 90, "QG", "VEX.EXE", true, "VEX x -r -c- -y -p", " A.DAT >NUL"},
    {"arq_password", 89, "QG", "ARQ.EXE", true, "ARQ -x  -l -p", " A.DAT  .\\ >NUL"},
    {"ishz_specs", 109, "P", "ICOMP.EXE", false, "ICOMP A.DAT ", " -d  -i -h>PRN"},
    {"jar_specs", 71, "Q", "JAR16.EXE", false, "JAR16 x -y  A.DAT ", "  >NUL"},
};

class LineCutAt255 : public DispatchTest, public ::testing::WithParamInterface<LongCase> {};

TEST_P(LineCutAt255, CutAt255) {
  const LongCase& c = GetParam();
  Write(std::string("work/") + c.tool);
  SetSwitchLetters(c.switches);
  job.TypeCode = static_cast<std::uint8_t>(c.code);
  std::string text(240, 'W');
  if (c.longPassword) job.Password = text;
  else job.FileSpecs = " " + text;
  std::string field = c.longPassword ? text : " " + text;
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  std::string full = std::string(c.head) + field + c.tail;
  ASSERT_GT(full.size(), 255u);
  EXPECT_EQ(fakeLauncher.runs[0].line, full.substr(0, 255));
}

INSTANTIATE_TEST_SUITE_P(LongFields, LineCutAt255, ::testing::ValuesIn(kLongCases),
                         [](const ::testing::TestParamInfo<LongCase>& info) { return std::string(info.param.name); });

}  // namespace
