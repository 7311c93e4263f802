// The BIOS keyboard ring, key scripts and Ctrl-C at a poll.
#include "dos/pc/keyboard.h"
#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include "dos/pc/address_space.h"
#include "dos/pc/breaks.h"
#include "dos/pc/interrupts.h"
#include "pc_fixture.h"

using namespace dos;
using namespace dos::pc;

namespace {

class KeyboardTest : public PcTest {
 protected:
  void SetUp() override {
    // Keys must come from the ring only, never from whoever runs the tests.
    int fd = open("/dev/null", O_RDONLY);
    dup2(fd, 0);
    close(fd);
    PcTest::SetUp();
  }
  u16 Head() { return ReadWord(kBiosDataSegment, kKeyHeadWord); }
  u16 Tail() { return ReadWord(kBiosDataSegment, kKeyTailWord); }
};

// What a parent does to type keys for its child: pointers and words direct.
void StuffLikeAParent(const char* keys) {
  u16 n = 0;
  for (; keys[n] && n < 15; ++n) WriteWord(kBiosDataSegment, u16(kKeyRingStart + 2 * n), u8(keys[n]));
  WriteWord(kBiosDataSegment, kKeyHeadWord, kKeyRingStart);
  WriteWord(kBiosDataSegment, kKeyTailWord, u16(kKeyRingStart + 2 * n));
}

TEST_F(KeyboardTest, StuffedKeysAreReadInOrderWithTheirWords) {
  EXPECT_EQ(Head(), 0x1E);
  EXPECT_EQ(Tail(), 0x1E);
  StuffLikeAParent("AB");
  u16 key = 0;
  ASSERT_TRUE(KeyWaiting(key));
  EXPECT_EQ(key, 0x0041);        // char in the low byte, scan 0 as stuffed
  ASSERT_TRUE(KeyWaiting(key));  // a poll does not take it
  EXPECT_EQ(ReadKey(), 0x0041);
  EXPECT_EQ(ReadKey(), 0x0042);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(Head(), 0x22);
  EXPECT_EQ(Tail(), 0x22);
}

TEST_F(KeyboardTest, RingWrapsAndHoldsFifteenKeys) {
  // Walk the pointers around the ring several times.
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(PushKey(u16(0x1E00 | i)));
    ASSERT_TRUE(PushKey(u16(0x3000 | i)));
    EXPECT_EQ(ReadKey(), 0x1E00 | i);
    EXPECT_EQ(ReadKey(), 0x3000 | i);
  }
  ClearKeyRing();
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(PushKey(u16(i + 1)));
  EXPECT_FALSE(PushKey(99));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ReadKey(), i + 1);
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyboardTest, KeyInFrontWrapsFromTheStartToTheLastSlot) {
  StuffLikeAParent("X");
  PushKeyFront(0x001B);
  EXPECT_EQ(Head(), 0x3C);
  EXPECT_EQ(ReadKey(), 0x001B);
  EXPECT_EQ(ReadKey(), 0x0058);
  // A full ring loses its newest key, not the ESC.
  for (int i = 0; i < 15; ++i) PushKey(u16(i + 1));
  PushKeyFront(kKeyEsc);
  EXPECT_EQ(ReadKey(), kKeyEsc);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(ReadKey(), i + 1);
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyboardTest, PendingKeysGoToAChildAsBytes) {
  StuffLikeAParent("Yes");
  PushKey(0x4800);  // an extended key: 0 and its scan code
  EXPECT_EQ(TakePendingKeys(), std::string("Yes\0\x48", 5));
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(Head(), Tail());
}

TEST_F(KeyboardTest, BrokenPointersGiveAnEmptyRing) {
  WriteWord(kBiosDataSegment, kKeyHeadWord, 0x1234);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(Head(), 0x1E);
  EXPECT_TRUE(PushKey(0x1C0D));
}

TEST_F(KeyboardTest, ScriptEndAnswersEscapeInsteadOfHanging) {
  EXPECT_EQ(ReadKey(), kKeyEsc);
  Regs r;
  r.ax = 0x0100;
  Interrupt(0x16, r);
  EXPECT_TRUE(r.zero);
  PushKey(0x1E61);
  Interrupt(0x16, r);
  EXPECT_FALSE(r.zero);
  EXPECT_EQ(r.ax, 0x1E61);
  r.ax = 0;
  Interrupt(0x16, r);
  EXPECT_EQ(r.ax, 0x1E61);
}

TEST_F(KeyboardTest, ScanCodesOfATypist) {
  EXPECT_EQ(ScanCodeFor('a'), 0x1E);
  EXPECT_EQ(ScanCodeFor('A'), 0x1E);
  EXPECT_EQ(ScanCodeFor('\r'), 0x1C);
  EXPECT_EQ(ScanCodeFor(27), 0x01);
  EXPECT_EQ(ScanCodeFor('1'), 0x02);
  EXPECT_EQ(ScanCodeFor(' '), 0x39);
  EXPECT_EQ(ScanCodeFor(0xE9), 0);
}

int g_handlerRuns = 0;
void EscHandler() {
  ++g_handlerRuns;
  PushKeyFront(0x001B);
}

TEST_F(KeyboardTest, SigintRunsTheInstalledHandlerAtTheNextPoll) {
  g_handlerRuns = 0;
  InterruptHandler old = SetInterruptHandler(0x23, EscHandler);
  raise(SIGINT);
  EXPECT_TRUE(BreakPending());
  EXPECT_EQ(g_handlerRuns, 0);  // nothing runs inside the signal
  u16 key = 0;
  ASSERT_TRUE(KeyWaiting(key));
  EXPECT_EQ(g_handlerRuns, 1);
  EXPECT_EQ(key, 0x001B);
  EXPECT_FALSE(BreakPending());
  // Ctrl-Break goes to its own vector when one is installed.
  SetInterruptHandler(0x1B, EscHandler);
  RaiseBreak(0x1B);
  CheckBreak();
  EXPECT_EQ(g_handlerRuns, 2);
  SetInterruptHandler(0x1B, nullptr);
  EXPECT_EQ(SetInterruptHandler(0x23, old), EscHandler);
}

}  // namespace
