// A UC2 self-extractor in place of the unpacker.
#include <gtest/gtest.h>

#include <string>

#include "qx/dispatch/dispatch.h"
#include "tests/qx/dispatch/dispatch_fixture.h"

namespace {

// It runs itself, before any unpacker is looked for (no UC2 program exists
// in these cases): every switch but /V and /T leaves its line alone.
struct SfxCase {
  const char* name;
  const char* switches;
  const char* archive;  // a DOS executable of this name, below D:\WORK
  const char* target;
  const char* line;  // nullptr: the message and nothing run
};

const SfxCase kSfxCases[] = {
    {"plain", "", "X.UC2", "", "X.EXE -o ."},
    {"switches_without_effect", "PQNRUG", "X.UC2", "", "X.EXE -o ."},
    {"target_not_entered", "Q", "X.UC2", "D:\\OUT\\", "X.EXE -o D:\\OUT\\"},
    {"already_exe", "", "X.EXE", "", "X.EXE -o ."},
    {"sub_directory", "R", "SUB\\Y.UC2", "", "SUB\\Y.EXE -o ."},
    {"view", "V", "X.UC2", "", nullptr},
    {"test", "TQ", "X.UC2", "D:\\OUT\\", nullptr},
};

const char kDosExe[] = "MZ\x10\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00";

std::string HostPath(std::string dosName) {
  for (char& ch : dosName)
    if (ch == '\\') ch = '/';
  return "work/" + dosName;
}

class Uc2SelfExtractorLines : public DispatchTest, public ::testing::WithParamInterface<SfxCase> {};

TEST_P(Uc2SelfExtractorLines, RunsItself) {
  const SfxCase& c = GetParam();
  Write(HostPath(c.archive), std::string(kDosExe, sizeof kDosExe - 1));
  SetSwitchLetters(c.switches);
  job.TypeCode = 10;
  job.ArchiveName = c.archive;
  job.UnpackDir = c.target;

  testing::internal::CaptureStdout();
  Dispatch();
  std::string said = testing::internal::GetCapturedStdout();

  if (!c.line) {
    EXPECT_EQ(said, "\r\nOperation bei Archivtyp UC2-Sfx nicht m\x94glich.\r\n");
    EXPECT_TRUE(fakeLauncher.runs.empty());
  } else {
    EXPECT_EQ(said, "");
    ASSERT_EQ(fakeLauncher.runs.size(), 1u);
    EXPECT_EQ(fakeLauncher.runs[0].line, c.line);
    EXPECT_EQ(fakeLauncher.runs[0].dir, "D:\\WORK");
  }
  EXPECT_TRUE(Exists(HostPath(c.archive)));
  EXPECT_FALSE(Exists("out"));
}

INSTANTIATE_TEST_SUITE_P(Uc2Sfx, Uc2SelfExtractorLines, ::testing::ValuesIn(kSfxCases),
                         [](const ::testing::TestParamInfo<SfxCase>& info) { return std::string(info.param.name); });

}  // namespace
