// The program heap inside the program's block.
#include "dos/pc/program_heap.h"
#include "dos/pc/arena.h"
#include "pc_fixture.h"

using namespace dos;
using namespace dos::pc;

namespace {

class HeapTest : public PcTest {};

TEST_F(HeapTest, AllocationsComeFromTheProgramBlock) {
  const u32 start = HeapLargestFree();
  EXPECT_EQ(start, 16u * 1024);
  EXPECT_EQ(HeapEndParagraphs(), BlockParagraphs(ProgramPsp()));
  FarPtr a, b;
  ASSERT_TRUE(HeapAllocate(100, a));
  ASSERT_TRUE(HeapAllocate(10, b));
  const u32 la = Linear(a.segment, a.offset), lb = Linear(b.segment, b.offset);
  EXPECT_EQ(lb - la, 104u);  // rounded to 8
  EXPECT_LT(a.offset, 16);
  EXPECT_GT(la, Linear(ProgramPsp(), 0));
  EXPECT_EQ(HeapTotalFree(), start - 104 - 16);
  EXPECT_EQ(HeapTopParagraphs(), (lb + 16 - Linear(ProgramPsp(), 0) + 15) / 16);
}

TEST_F(HeapTest, ReleasedPiecesAreReusedAndTheTopDrops) {
  FarPtr a, b, c, d;
  ASSERT_TRUE(HeapAllocate(64, a));
  ASSERT_TRUE(HeapAllocate(64, b));
  ASSERT_TRUE(HeapAllocate(64, c));
  const u16 top = HeapTopParagraphs();
  HeapRelease(a, 64);
  EXPECT_EQ(HeapTopParagraphs(), top);  // a hole below the top
  ASSERT_TRUE(HeapAllocate(32, d));
  EXPECT_EQ(Linear(d.segment, d.offset), Linear(a.segment, a.offset));
  HeapRelease(c, 64);
  HeapRelease(b, 64);
  HeapRelease(d, 32);
  EXPECT_EQ(HeapLargestFree(), 16u * 1024);
  EXPECT_EQ(HeapTopParagraphs() * 16u, (Linear(a.segment, a.offset) - Linear(ProgramPsp(), 0) + 15) / 16 * 16);
}

TEST_F(HeapTest, LargestFreeTracksTheFourKilobyteRule) {
  FarPtr p;
  ASSERT_TRUE(HeapAllocate(16 * 1024 - 4096, p));
  EXPECT_EQ(HeapLargestFree(), 4096u);
  FarPtr q;
  ASSERT_TRUE(HeapAllocate(8, q));
  EXPECT_LT(HeapLargestFree(), 4096u);
  EXPECT_FALSE(HeapAllocate(4096, q));
}

TEST_F(HeapTest, ShrinkToTopAndGrowBackAroundAChild) {
  FarPtr p;
  ASSERT_TRUE(HeapAllocate(1000, p));
  const u16 psp = ProgramPsp();
  const u16 full = HeapEndParagraphs();
  u16 largest;
  ASSERT_EQ(ResizeMemory(psp, HeapTopParagraphs(), largest), kOk);
  // The child takes the memory above the shrunk block.
  u16 child;
  ASSERT_EQ(AllocateMemory(0x10, child, largest), kOk);
  EXPECT_EQ(child, psp + HeapTopParagraphs() + 1);
  EXPECT_EQ(ResizeMemory(psp, full, largest), kInsufficientMemory);
  HeapClampToBlock();
  EXPECT_EQ(HeapEndParagraphs(), BlockParagraphs(psp));
  FarPtr q;
  EXPECT_FALSE(HeapAllocate(HeapLargestFree() + 8, q));
  ASSERT_EQ(FreeMemory(child), kOk);
  ASSERT_EQ(ResizeMemory(psp, full, largest), kOk);
}

}  // namespace
