// The end of a program: exit actions on every way out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "dos/exec/startup.h"
#include "dos/files/terminate.h"

namespace {

int g_order[2];
int g_calls = 0;

TEST(Terminate, RunsExitActionsInReverseOrder) {
  EXPECT_EXIT(
      {
        // Installed first, so it runs last and reports what ran before it.
        dos::AddExitAction([] { _exit(g_calls == 2 && g_order[0] == 2 && g_order[1] == 1 ? 42 : 99); });
        dos::AddExitAction([] { g_order[g_calls++] = 1; });
        dos::AddExitAction([] { g_order[g_calls++] = 2; });
        dos::Terminate(7);
      },
      ::testing::ExitedWithCode(42), "");
}

TEST(Terminate, EndsWithTheCodeAfterTheActions) {
  EXPECT_EXIT(
      {
        dos::AddExitAction([] {});
        dos::Terminate(7);
      },
      ::testing::ExitedWithCode(7), "");
}

void StartAsProbe() {
  static char name[] = "probe";
  static char* argv[] = {name, nullptr};
  dos::Startup(1, argv);
}

TEST(Terminate, RunTimeErrorsStillRunTheExitActions) {
  EXPECT_DEATH(
      {
        StartAsProbe();
        dos::AddExitAction([] { fputs("exit action ran\n", stderr); });
        std::terminate();
      },
      "exit action ran");
}

TEST(Terminate, ReturnFromMainRunsTheExitActions) {
  EXPECT_EXIT(
      {
        StartAsProbe();
        dos::AddExitAction([] { _exit(43); });
        exit(0);  // what returning from main does
      },
      ::testing::ExitedWithCode(43), "");
}

}  // namespace
