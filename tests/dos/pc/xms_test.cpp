// XMS: presence, allocation, moves and their errors.
#include "dos/pc/xms.h"
#include <cstring>
#include <vector>
#include "dos/pc/address_space.h"
#include "dos/pc/interrupts.h"
#include "pc_fixture.h"

using namespace dos;
using namespace dos::pc;

namespace {

class XmsTest : public PcTest {
 protected:
  void SetUp() override {
    MachineProfile p;
    p.xmsKb = 1024;
    Boot(p);
  }
  u16 Allocate(u16 kb) {
    u16 h = 0;
    u8 e = 0;
    EXPECT_EQ(XmsAllocate(kb, h, e), 1);
    return h;
  }
  u16 Move(u32 length, u16 sh, u32 so, u16 dh, u32 dof, u8& error) {
    ExtendedMove m;
    m.length = length;
    m.sourceHandle = sh;
    m.sourceOffset = so;
    m.destHandle = dh;
    m.destOffset = dof;
    return XmsMove(m, error);
  }
};

TEST_F(XmsTest, PresenceEntryVersionAndFreeMemory) {
  Regs r;
  r.ax = 0x4300;
  Interrupt(0x2F, r);
  EXPECT_EQ(r.al(), 0x80);
  r.ax = 0x4310;
  Interrupt(0x2F, r);
  EXPECT_EQ(r.es, XmsEntryPoint().segment);
  EXPECT_EQ(r.bx, XmsEntryPoint().offset);
  r = Regs{};
  CallXms(r);  // function 00h
  EXPECT_EQ(r.ax, 0x0300);
  r.ax = 0x0800;
  CallXms(r);
  EXPECT_EQ(r.ax, 1024);
  EXPECT_EQ(r.dx, 1024);
}

TEST_F(XmsTest, AllocationAndFreeErrors) {
  u16 h = 0, h2 = 0;
  u8 e = 0;
  ASSERT_EQ(XmsAllocate(1000, h, e), 1);
  EXPECT_EQ(XmsAllocate(25, h2, e), 0);
  EXPECT_EQ(e, 0xA0);
  u16 total = 0;
  EXPECT_EQ(XmsQueryFree(total, e), 24);
  ASSERT_EQ(XmsAllocate(24, h2, e), 1);
  EXPECT_EQ(XmsQueryFree(total, e), 0);
  EXPECT_EQ(e, 0xA0);
  EXPECT_EQ(XmsFree(h, e), 1);
  EXPECT_EQ(XmsFree(h, e), 0);
  EXPECT_EQ(e, 0xA2);
  EXPECT_EQ(XmsFree(0, e), 0);
  EXPECT_EQ(e, 0xA2);
}

TEST_F(XmsTest, MovesBothWaysThroughConventionalMemory) {
  const u16 h = Allocate(64);
  const u16 seg = 0x5000;
  for (u32 i = 0; i < 32768; ++i) *LinearPtr(Linear(seg, 0) + i) = u8(i * 7);
  u8 e = 0;
  // Conventional -> XMS at offset 1000h, then back to another place.
  ASSERT_EQ(Move(32768, 0, XmsConventional(seg, 0), h, 0x1000, e), 1);
  ASSERT_EQ(Move(32768, h, 0x1000, 0, XmsConventional(0x6000, 0x10), e), 1);
  EXPECT_EQ(std::memcmp(Ptr(seg, 0), Ptr(0x6000, 0x10), 32768), 0);
  // XMS -> XMS inside one block.
  ASSERT_EQ(Move(16, h, 0x1000, h, 0, e), 1);
  ASSERT_EQ(Move(16, h, 0, 0, XmsConventional(0x7000, 0), e), 1);
  EXPECT_EQ(std::memcmp(Ptr(seg, 0), Ptr(0x7000, 0), 16), 0);
  // Handle 0 on both sides: plain conventional copy with seg:off pointers.
  ASSERT_EQ(Move(4, 0, XmsConventional(0x0040, 0x0000), 0, XmsConventional(0x7000, 0x100), e), 1);
  EXPECT_EQ(std::memcmp(Ptr(0x40, 0), Ptr(0x7000, 0x100), 4), 0);
}

TEST_F(XmsTest, MoveErrors) {
  const u16 h = Allocate(16);
  u8 e = 0;
  struct Case {
    u32 length;
    u16 sh;
    u32 so;
    u16 dh;
    u32 dof;
    u8 error;
  } cases[] = {
      // clang-format off
      {3, h, 0, 0, XmsConventional(0x5000, 0), 0xA7},        // odd length
      {2, 9, 0, 0, XmsConventional(0x5000, 0), 0xA3},        // bad source
      {2, h, 16 * 1024, 0, XmsConventional(0x5000, 0), 0xA4},  // past the end
      {2, 0, XmsConventional(0x5000, 0), 9, 0, 0xA5},        // bad destination
      {4, 0, XmsConventional(0x5000, 0), h, 16 * 1024 - 2, 0xA6},
      {0x40, 0, XmsConventional(0xFFFF, 0xFFF0), h, 0, 0xA4},  // beyond FFFF:FFFF
      // clang-format on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Move(c.length, c.sh, c.so, c.dh, c.dof, e), 0) << int(c.error);
    EXPECT_EQ(e, c.error);
  }
  // Through the entry point: DS:SI holds the move structure.
  ExtendedMove m;
  m.length = 5;
  WriteBytes(0x5000, 0, &m, sizeof m);
  Regs r;
  r.ax = 0x0B00;
  r.ds = 0x5000;
  r.si = 0;
  CallXms(r);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), 0xA7);
}

TEST(XmsAbsentTest, NoDriverWithXmsZero) {
  MachineProfile p;
  p.xmsKb = 0;
  ResetMachine(p);
  Regs r;
  r.ax = 0x4300;
  Interrupt(0x2F, r);
  EXPECT_EQ(r.ax, 0x4300);
  EXPECT_FALSE(XmsPresent());
}

}  // namespace
