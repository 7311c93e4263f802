// The keyboard and Ctrl-C as a child program sees them: scripted standard
// input, keys handed over by a parent, signals from outside.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include "run_child.h"

namespace {

const std::string kDemo = PCDEMO_PATH;

struct DemoRun {
  int status;
  std::string out, err;
};

DemoRun RunDemo(const std::vector<std::string>& args, const std::string& script,
                const std::vector<std::string>& env = {}) {
  Child c;
  EXPECT_TRUE(c.Start(kDemo, args, env));
  c.Write(script);
  int status = c.Finish();
  return {status, c.output, c.errors};
}

bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

TEST(ScriptedKeysTest, TypistRulePollSeesNothingReadTakesOneByteAtATime) {
  DemoRun r = RunDemo({"keys"},
                      "aB\r\n\x1b"
                      "z");
  EXPECT_TRUE(ExitedWith(r.status, 0));
  // The script is all in the pipe before the first poll, yet the poll sees
  // nothing; CR LF is one Enter; the ESC ends the run before "z".
  EXPECT_EQ(r.out, "poll 0\nkey 1E61\nkey 3042\nkey 1C0D\nkey 011B\n");
}

TEST(ScriptedKeysTest, EndOfScriptIsEscape) {
  DemoRun r = RunDemo({"keys"}, "1\n");
  EXPECT_EQ(r.out, "poll 0\nkey 0231\nkey 1C0D\nkey 011B\n");
}

TEST(ScriptedKeysTest, KeysHandedOverByAParentComeFirst) {
  DemoRun r = RunDemo({"keys"}, "x", {"DOSKEYS=4142"});
  EXPECT_EQ(r.out, "poll 1\nkey 1E41\nkey 3042\nkey 2D78\nkey 011B\n");
}

TEST(ScriptedKeysTest, KeysForAnotherProcessAreIgnored) {
  // A stale pair inherited by a grandchild names another process.
  DemoRun r = RunDemo({"keys"}, "x", {"DOSKEYS=4142", "DOSKEYSPID=1"});
  EXPECT_EQ(r.out, "poll 0\nkey 2D78\nkey 011B\n");
}

TEST(CtrlCTest, ScriptedCtrlCRunsTheHandler) {
  DemoRun r = RunDemo({"break-wait"}, "\x03");
  EXPECT_TRUE(ExitedWith(r.status, 0));
  EXPECT_EQ(r.out, "waiting\nhandler\nkey 001B\n");
}

TEST(CtrlCTest, SigintWakesABlockedReadAndRunsTheHandler) {
  Child c;
  ASSERT_TRUE(c.Start(kDemo, {"break-wait"}));
  ASSERT_TRUE(c.WaitFor("waiting\n"));
  kill(c.pid, SIGINT);
  ASSERT_TRUE(c.WaitFor("key "));
  int status = c.Finish();
  EXPECT_TRUE(ExitedWith(status, 0));
  EXPECT_EQ(c.output, "waiting\nhandler\nkey 001B\n");
}

TEST(CtrlCTest, AProgramStartedWithSigintIgnoredKeepsIgnoringIt) {
  Child c;
  c.ignoreSigint = true;
  ASSERT_TRUE(c.Start(kDemo, {"break-wait"}));
  ASSERT_TRUE(c.WaitFor("waiting\n"));
  kill(c.pid, SIGINT);
  usleep(50000);
  c.Write("x");
  ASSERT_TRUE(c.WaitFor("key "));
  int status = c.Finish();
  EXPECT_TRUE(ExitedWith(status, 0));
  EXPECT_EQ(c.output, "waiting\nkey 2D78\n");
}

TEST(CtrlCTest, WithoutHandlerExitActionsRunAndTheParentSeesABreak) {
  Child c;
  ASSERT_TRUE(c.Start(kDemo, {"nohandler"}));
  ASSERT_TRUE(c.WaitFor("waiting\n"));
  kill(c.pid, SIGINT);
  int status = c.Finish();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_EQ(c.output, "waiting\nexit action\n");
}

TEST(CtrlCTest, ThirdUnansweredSigintEndsAProgramThatNeverPolls) {
  Child c;
  ASSERT_TRUE(c.Start(kDemo, {"busy"}));
  ASSERT_TRUE(c.WaitFor("busy\n"));
  for (int i = 0; i < 3; ++i) {
    kill(c.pid, SIGINT);
    usleep(50000);
  }
  int status = c.Finish();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_EQ(c.output, "busy\n");  // the handler never ran outside a safe point
}

TEST(DemoTest, WholeMachineOfTheProfile) {
  DemoRun r = RunDemo({"selftest", "Hi there\\r\\x03"}, "", {"DOSMACHINE=ems=1024,xms=4096"});
  EXPECT_TRUE(ExitedWith(r.status, 0)) << r.out;
  EXPECT_EQ(r.out,
            "conventional 512 KB ok\n"
            "EMS 1024 KB ok\n"
            "XMS 4096 KB ok\n"
            "typed Hi there\n"
            "handler\n"
            "handler\n"
            "Ctrl-C handled\n"
            "screen [Quexor PC] [  demo]\n"
            "attrs 1E1E 07074F4F\n"
            "selftest ok\n");
  EXPECT_EQ(r.err, "");
}

TEST(DemoTest, NoExpandedOrExtendedMemoryAndABadProfileItem) {
  DemoRun r = RunDemo({"selftest", "ok\\r\\x03"}, "", {"DOSMACHINE=xms=0,ems=17"});
  EXPECT_TRUE(ExitedWith(r.status, 0)) << r.out;
  EXPECT_NE(r.out.find("no EMS\nno XMS\ntyped ok\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "DOSMACHINE: bad value \"17\" for ems, default used\n");
}

}  // namespace
