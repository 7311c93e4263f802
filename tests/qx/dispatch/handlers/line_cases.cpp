// The one test every handler-line case runs through.
#include "tests/qx/dispatch/handlers/line_cases.h"

#include <filesystem>

#include "qx/dispatch/dispatch.h"
#include "qx/dispatch/tool_names.h"

namespace {

// HPack, Quantum and the XPack types run every line through the interpreter.
bool AlwaysThroughInterpreter(int code) { return code == 13 || code == 44 || code == 87 || code == 88 || code == 93; }

}  // namespace

void HandlerLines::SetUp() {
  DispatchTest::SetUp();
  ResetToolNames();
}

void HandlerLines::TearDown() {
  ResetToolNames();
  DispatchTest::TearDown();
}

void HandlerLines::PlaceFiles(const std::string& files) {
  for (std::size_t start = 0; start < files.size();) {
    std::size_t end = files.find(' ', start);
    if (end == std::string::npos) end = files.size();
    std::string name = files.substr(start, end - start);
    if (name.find('/') == std::string::npos) name = "work/" + name;
    if (name.back() == '/') std::filesystem::create_directories(Host(name));
    else Write(name);
    start = end + 1;
  }
}

std::string CaseName(const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; }

TEST_P(HandlerLines, ComposesTheLine) {
  const LineCase& c = GetParam();
  PlaceFiles(c.files);
  if (*c.config) ApplyConfigLine(ShortString(c.config));
  std::filesystem::create_directories(Host("work/sub"));
  SetSwitchLetters(c.switches);
  // The /X fields reach the launcher unchanged.
  options.SwapAllowed = true;
  options.SwapMethods = 0x0207;
  job.TypeCode = static_cast<std::uint8_t>(c.code);
  job.UnpackDir = c.target;
  if (c.specs) job.FileSpecs = c.specs;
  if (c.archive) job.ArchiveName = c.archive;

  testing::internal::CaptureStdout();
  Dispatch();
  std::string out = testing::internal::GetCapturedStdout();

  if (!c.line) {
    EXPECT_TRUE(fakeLauncher.runs.empty());
    return;
  }
  ASSERT_EQ(fakeLauncher.runs.size(), 1u) << out;
  const RecordedRun& run = fakeLauncher.runs[0];
  EXPECT_EQ(run.line, c.line);
  EXPECT_EQ(run.dir, c.dir ? c.dir : "D:\\WORK");
  EXPECT_TRUE(run.swapAllowed);
  EXPECT_EQ(run.swapMethods, 0x0207);
  EXPECT_EQ(run.keys, c.keys ? c.keys : "");
  // Only SKY touches the keyboard buffer, and it empties it after every run.
  EXPECT_EQ(fakeLauncher.clears, c.code == 76 ? 1 : 0);
  EXPECT_TRUE(fakeLauncher.stuffed.empty());
  // Redirected lines go through the interpreter, and so do all of a few
  // types; every other line starts its program directly.
  bool redirected = run.line.find('>') != std::string::npos;
  EXPECT_EQ(GoesThroughInterpreter(run.line), redirected || AlwaysThroughInterpreter(c.code));
  // Afterwards QX is back where it started, and the handler said nothing.
  EXPECT_EQ(GetDir(0).Str(), "D:\\WORK");
  EXPECT_EQ(out, "");
}
