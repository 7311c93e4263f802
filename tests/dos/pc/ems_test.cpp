// EMS: the driver's answers, allocation and mapping errors, the page frame.
#include "dos/pc/ems.h"
#include <cstring>
#include "dos/pc/address_space.h"
#include "dos/pc/interrupts.h"
#include "pc_fixture.h"

using namespace dos;
using namespace dos::pc;

namespace {

class EmsTest : public PcTest {
 protected:
  void SetUp() override {
    MachineProfile p;
    p.emsKb = 1024;
    Boot(p);
  }
  u8* Window(u8 physical) { return Ptr(u16(kEmsFrameSegment + physical * 0x400), 0); }
};

TEST_F(EmsTest, DriverAnswersStatusFrameCountsAndVersion) {
  EXPECT_TRUE(EmsDevicePresent());
  FarPtr v = GetVector(0x67);
  EXPECT_EQ(std::memcmp(Ptr(v.segment, 0x0A), "EMMXXXX0", 8), 0);
  Regs r;
  r.ax = 0x4000;
  Interrupt(0x67, r);
  EXPECT_EQ(r.ah(), 0);
  r.ax = 0x4100;
  Interrupt(0x67, r);
  EXPECT_EQ(r.ah(), 0);
  EXPECT_EQ(r.bx, kEmsFrameSegment);
  r.ax = 0x4200;
  Interrupt(0x67, r);
  EXPECT_EQ(r.bx, 64);
  EXPECT_EQ(r.dx, 64);
  r.ax = 0x4600;
  Interrupt(0x67, r);
  EXPECT_EQ(r.ax, 0x0040);
}

TEST_F(EmsTest, AllocationErrors) {
  u16 h = 0, h2 = 0;
  EXPECT_EQ(EmsAllocatePages(0, h), 0x89);
  EXPECT_EQ(EmsAllocatePages(65, h), 0x87);
  ASSERT_EQ(EmsAllocatePages(40, h), 0);
  EXPECT_EQ(EmsAllocatePages(25, h2), 0x88);
  u16 unallocated, total;
  ASSERT_EQ(EmsGetPageCounts(unallocated, total), 0);
  EXPECT_EQ(unallocated, 24);
  ASSERT_EQ(EmsDeallocatePages(h), 0);
  EXPECT_EQ(EmsDeallocatePages(h), 0x83);
  ASSERT_EQ(EmsGetPageCounts(unallocated, total), 0);
  EXPECT_EQ(unallocated, 64);
}

TEST_F(EmsTest, MappingErrors) {
  u16 h;
  ASSERT_EQ(EmsAllocatePages(4, h), 0);
  EXPECT_EQ(EmsMapPage(4, 0, h), 0x8B);
  EXPECT_EQ(EmsMapPage(0, 4, h), 0x8A);
  EXPECT_EQ(EmsMapPage(0, 0, u16(h + 1)), 0x83);
  EXPECT_EQ(EmsMapPage(3, 3, h), 0);
  EXPECT_EQ(EmsMapPage(3, 0xFFFF, h), 0);
}

TEST_F(EmsTest, WritesThroughTheFrameStayInTheLogicalPage) {
  u16 h;
  ASSERT_EQ(EmsAllocatePages(8, h), 0);
  // Fill every logical page through physical page 0, one after another.
  for (u16 page = 0; page < 8; ++page) {
    ASSERT_EQ(EmsMapPage(0, page, h), 0);
    std::memset(Window(0), 0x10 + page, kEmsPageSize);
    Window(0)[kEmsPageSize - 1] = u8(page);
  }
  ASSERT_EQ(EmsMapPage(0, 0xFFFF, h), 0);
  // Read them back through other windows, several mapped at once.
  for (u16 page = 0; page < 8; ++page) {
    u8 phys = u8(page % 4);
    ASSERT_EQ(EmsMapPage(phys, page, h), 0);
    EXPECT_EQ(Window(phys)[0], 0x10 + page);
    EXPECT_EQ(Window(phys)[kEmsPageSize - 1], page);
  }
  // The same page in two windows shows the latest bytes.
  ASSERT_EQ(EmsMapPage(1, 7, h), 0);
  Window(1)[5] = 0xAB;
  ASSERT_EQ(EmsMapPage(2, 7, h), 0);
  EXPECT_EQ(Window(2)[5], 0xAB);
}

TEST_F(EmsTest, RegisterInterfaceMapsAndDeallocates) {
  Regs r;
  r.ax = 0x4300;
  r.bx = 2;
  Interrupt(0x67, r);
  ASSERT_EQ(r.ah(), 0);
  const u16 handle = r.dx;
  r = Regs{};
  r.ax = 0x4401;  // physical page 1
  r.bx = 1;
  r.dx = handle;
  Interrupt(0x67, r);
  EXPECT_EQ(r.ah(), 0);
  r = Regs{};
  r.ax = 0x4500;
  r.dx = handle;
  Interrupt(0x67, r);
  EXPECT_EQ(r.ah(), 0);
  r.ax = 0x4401;
  r.bx = 0;
  r.dx = handle;
  Interrupt(0x67, r);
  EXPECT_EQ(r.ah(), 0x83);
}

TEST(EmsAbsentTest, NoDriverMeansNoNameAndAPlainIret) {
  ResetMachine(MachineProfile{});
  EXPECT_FALSE(EmsDevicePresent());
  FarPtr v = GetVector(0x67);
  EXPECT_EQ(ReadByte(v.segment, v.offset), 0xCF);
  Regs r;
  r.ax = 0x4000;
  Interrupt(0x67, r);
  EXPECT_EQ(r.ax, 0x4000);  // nothing answered
  u16 h;
  EXPECT_NE(EmsAllocatePages(1, h), 0);
}

}  // namespace
