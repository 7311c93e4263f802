// Lines of QX.CFG and the built-in tool-name table.
#include <gtest/gtest.h>

#include <string>

#include "qx/dispatch/tool_names.h"

namespace {

class ConfigLines : public ::testing::Test {
 protected:
  void SetUp() override { ResetToolNames(); }
  void TearDown() override { ResetToolNames(); }
};

constexpr int kZip = 4, kUc2 = 8, kQfc = 83;

TEST_F(ConfigLines, DefaultsInTableOrder) {
  EXPECT_STREQ(ToolKeyPrefix(1), "ARC");
  EXPECT_EQ(ToolName(1, 3), "ARCE.COM");
  EXPECT_EQ(ToolName(kZip, 1), "UNZIP.EXE");
  EXPECT_EQ(ToolName(kUc2, 2), "UE.EXE");
  EXPECT_EQ(ToolName(kQfc, 1), "QFC.EXE");
  EXPECT_EQ(ToolName(kQfc, 2), "");
  EXPECT_EQ(ToolName(0, 1), "");
  EXPECT_EQ(ToolName(kToolFamilies + 1, 1), "");
}

TEST_F(ConfigLines, AssignmentRules) {
  ApplyConfigLine("zipu1=c:\\util\\unzip.exe");
  EXPECT_EQ(ToolName(kZip, 1), "C:\\UTIL\\UNZIP.EXE");
  ApplyConfigLine("   ZIPU2=A.EXE   ");
  EXPECT_EQ(ToolName(kZip, 2), "A.EXE");
  ApplyConfigLine("ZIPU3= B.EXE");
  EXPECT_EQ(ToolName(kZip, 3), " B.EXE");
  ApplyConfigLine("UC2U2=X.EXE");
  ApplyConfigLine("UC2U3=Y.EXE");
  EXPECT_EQ(ToolName(kUc2, 1), "UC.EXE");
  EXPECT_EQ(ToolName(kUc2, 2), "X.EXE");
  EXPECT_EQ(ToolName(kUc2, 3), "Y.EXE");
  ApplyConfigLine("ZIPU1=LATER.EXE");
  EXPECT_EQ(ToolName(kZip, 1), "LATER.EXE");
  // Values containing "=" keep everything after the first one.
  ApplyConfigLine("ARCU1=A=B");
  EXPECT_EQ(ToolName(1, 1), "A=B");
}

TEST_F(ConfigLines, IgnoredLines) {
  const char* ignored[] = {"ZIPU1=", "ZIPU1 =X.EXE", "ZIPU1\t=X.EXE", "\tZIPU1=X.EXE", "; ZIPU1=X.EXE", "ZIPU4=X.EXE",
                           "",       "comment",      "XZIPU1=X.EXE",  "ZIPU=X.EXE"};
  for (const char* line : ignored) {
    ResetToolNames();
    ApplyConfigLine(line);
    EXPECT_EQ(ToolName(kZip, 1), "UNZIP.EXE") << line;
  }
  // A tab after the value is kept: only blanks are trimmed.
  ApplyConfigLine("ZIPU1=X.EXE\t");
  EXPECT_EQ(ToolName(kZip, 1), "X.EXE\t");
}

TEST_F(ConfigLines, LengthLimits) {
  // A value longer than 79 characters, or a line longer than 127, would be
  // cut to another program's name: the built-in name stays.
  const ShortString before1 = ToolName(kZip, 1), before2 = ToolName(kZip, 2);
  ApplyConfigLine(("ZIPU1=" + std::string(74, 'A') + ".EXE").c_str());
  EXPECT_EQ(ToolName(kZip, 1).Length(), 78);
  ApplyConfigLine(("ZIPU1=" + std::string(76, 'A') + ".EXE").c_str());
  EXPECT_EQ(ToolName(kZip, 1).Length(), 78);
  ResetToolNames();
  ApplyConfigLine(("ZIPU1=" + std::string(100, 'A')).c_str());
  EXPECT_EQ(ToolName(kZip, 1), before1);
  ApplyConfigLine(("ZIPU2=" + std::string(100, ' ') + "X.EXE" + std::string(30, ' ')).c_str());
  EXPECT_EQ(ToolName(kZip, 2), before2);
  // A line whose first 127 characters are blanks holds no assignment.
  ApplyConfigLine((std::string(127, ' ') + "ZIPU3=X.EXE").c_str());
  EXPECT_EQ(ToolName(kZip, 3), "PKUNZIP.EXE");
}

TEST_F(ConfigLines, EveryKeyReachesItsOwnSlot) {
  for (int f = 1; f <= kToolFamilies; ++f)
    for (int s = 1; s <= kToolSlots; ++s) {
      const std::string value = "F" + std::to_string(f) + "S" + std::to_string(s);
      ApplyConfigLine((std::string(ToolKeyPrefix(f)) + "U" + std::to_string(s) + "=" + value).c_str());
      EXPECT_EQ(ToolName(f, s), value.c_str());
    }
}

}  // namespace
