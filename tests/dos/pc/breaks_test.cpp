// Critical-error and Ctrl-C / Ctrl-Break handlers.
#include "dos/pc/breaks.h"
#include "dos/files/critical.h"
#include "pc_fixture.h"

using namespace dos;
using namespace dos::pc;

namespace {

CriticalErrorInfo g_seen;
CriticalAction g_answer = kCriticalFail;
CriticalAction RecordingHandler(const CriticalErrorInfo& info) {
  g_seen = info;
  return g_answer;
}

TEST(CriticalErrorTest, InstalledHandlerSeesDriveAndCodeAndIsObeyed) {
  CriticalHandler old = SetCriticalHandler(RecordingHandler);
  g_answer = kCriticalIgnore;
  EXPECT_EQ(dos::RaiseCriticalError(4, kNotReady, true), CriticalAnswer::kIgnore);
  EXPECT_EQ(g_seen.drive, 4);
  EXPECT_EQ(g_seen.errorCode, 2);  // INT 24h code: drive not ready
  EXPECT_TRUE(g_seen.isWrite);
  g_answer = kCriticalFail;
  CriticalErrorInfo info;
  info.drive = 0;
  info.errorCode = 0;  // write protect
  EXPECT_EQ(RaiseCriticalError(info), kCriticalFail);
  EXPECT_EQ(g_seen.errorCode, 0);
  SetCriticalHandler(old);
  // Without a handler DOS fails the call.
  EXPECT_EQ(dos::RaiseCriticalError(2, kWriteFault, true), CriticalAnswer::kFail);
}

int g_ctrlC = 0;
void CountCtrlC() { ++g_ctrlC; }

TEST(BreakTest, CtrlBreakWithoutItsOwnHandlerBecomesCtrlC) {
  g_ctrlC = 0;
  InterruptHandler old = SetInterruptHandler(0x23, CountCtrlC);
  RaiseBreak(0x1B);
  EXPECT_TRUE(BreakPending());
  CheckBreak();
  EXPECT_EQ(g_ctrlC, 1);
  CheckBreak();  // nothing pending any more
  EXPECT_EQ(g_ctrlC, 1);
  RaiseBreak(0x23);
  DiscardBreak();
  CheckBreak();
  EXPECT_EQ(g_ctrlC, 1);
  EXPECT_EQ(SetInterruptHandler(0x21, CountCtrlC), nullptr);  // not a break vector
  SetInterruptHandler(0x23, old);
}

}  // namespace
