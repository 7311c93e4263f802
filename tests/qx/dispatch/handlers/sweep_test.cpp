// Every handler under every switch set the driver can hand over, with and
// without a target: one run at most, a line of at most 255 characters that
// starts with the program found, the /X fields as given, and QX back in its
// directory afterwards.
#include <gtest/gtest.h>

#include <string>

#include "common/paths.h"
#include "qx/dispatch/dispatch.h"
#include "qx/dispatch/handlers/table.h"
#include "qx/dispatch/tool_names.h"
#include "tests/qx/dispatch/dispatch_fixture.h"

namespace {

class HandlerSweep : public DispatchTest {};

TEST_F(HandlerSweep, EveryCodeEverySwitchSet) {
  // The first program name of every family, present in the current directory.
  for (int family = 1; family <= kToolFamilies; ++family) Write("work/" + ToolName(family, 1).Str());
  Write("work/LHA.EXE");
  std::filesystem::create_directories(Host("out"));

  for (int code = 1; code <= 115; ++code) {
    if (!HasHandler(static_cast<std::uint8_t>(code))) continue;
    for (int listing = 0; listing < 4; ++listing) {  // none, /V, /P, /T
      for (int bits = 0; bits < 32; ++bits) {        // /N /R /U /G /Q
        for (const char* target : {"", "D:\\OUT\\"}) {
          options = Options();
          options.ViewContents = listing == 1;
          options.PrintFiles = listing == 2;
          options.TestArchive = listing == 3;
          options.NoPaths = bits & 1;
          options.Replace = bits & 2;
          options.UpdateOnly = bits & 4;
          options.PasswordGiven = bits & 8;
          options.Quiet = bits & 16;
          job = Job();
          job.TypeCode = static_cast<std::uint8_t>(code);
          job.ArchiveName = "A.DAT";
          job.FileSpecs = "*.*";
          job.Password = "Secret";
          job.UnpackDir = target;
          fakeLauncher.Reset();
          testing::internal::CaptureStdout();
          Dispatch();
          testing::internal::GetCapturedStdout();
          SCOPED_TRACE("code " + std::to_string(code) + " listing " + std::to_string(listing) + " bits " +
                       std::to_string(bits) + " target '" + target + "'");
          ASSERT_LE(fakeLauncher.runs.size(), 1u);
          ASSERT_EQ(GetDir(0).Str(), "D:\\WORK");
          if (fakeLauncher.runs.empty()) continue;
          const std::string& line = fakeLauncher.runs[0].line;
          ASSERT_LE(line.size(), 255u);
          std::string tool = job.ToolPath.Str();
          std::string shell = JoinPath(DirOf(job.ToolPath), BaseOf(job.ToolPath)).Str();
          bool startsRight = line.rfind(tool + " ", 0) == 0 || line.rfind(shell + " ", 0) == 0 || line == tool;
          ASSERT_TRUE(startsRight) << line;
          // The /X fields, off here, reach the launcher as they are (the line
          // tables run every case with them on).
          ASSERT_FALSE(fakeLauncher.runs[0].swapAllowed);
          ASSERT_EQ(fakeLauncher.runs[0].swapMethods, 0);
        }
      }
    }
  }
}

}  // namespace
