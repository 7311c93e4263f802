// The memory arena: the start layout, allocation, resizing and the errors
// of a damaged chain.
#include "dos/pc/arena.h"
#include <string>
#include <vector>
#include "dos/pc/address_space.h"
#include "dos/pc/interrupts.h"
#include "dos/session/process.h"
#include "pc_fixture.h"

using namespace dos;
using namespace dos::pc;

namespace {

struct Block {
  u16 mcb;
  McbInfo info;
};

// The chain as the list of lists gives it.
std::vector<Block> Chain() {
  std::vector<Block> out;
  u16 mcb = FirstMcb();
  for (int guard = 0; guard < 1000; ++guard) {
    McbInfo i = ReadMcb(mcb);
    out.push_back({mcb, i});
    if (i.type != 'M') break;
    mcb = u16(mcb + 1 + i.size);
  }
  return out;
}

u16 FreeTail() { return Chain().back().info.size; }

class ArenaTest : public PcTest {};

TEST_F(ArenaTest, StartLayoutHasShellEnvironmentPspAndFreeRest) {
  FarPtr lol = ListOfLists();
  EXPECT_EQ(ReadWord(lol.segment, u16(lol.offset - 2)), FirstMcb());
  std::vector<Block> chain = Chain();
  ASSERT_EQ(chain.size(), 5u);
  EXPECT_EQ(chain.back().info.type, 'Z');
  EXPECT_EQ(chain.back().info.owner, 0);
  // The chain covers conventional memory exactly up to A000h.
  EXPECT_EQ(chain.back().mcb + 1 + chain.back().info.size, 0xA000);

  const u16 psp = ProgramPsp();
  EXPECT_EQ(chain[3].mcb, psp - 1);
  EXPECT_EQ(chain[3].info.owner, psp);
  EXPECT_EQ(CurrentPsp(), psp);
  // Block = PSP + 32 KB image + 16 KB heap.
  EXPECT_EQ(BlockParagraphs(psp), 0x10 + 32 * 64 + 16 * 64);

  const u16 env = ReadWord(psp, kPspEnvironment);
  EXPECT_EQ(env, chain[2].mcb + 1);
  EXPECT_EQ(chain[2].info.owner, psp);
  const u16 parent = ReadWord(psp, kPspParent);
  EXPECT_EQ(parent, chain[0].mcb + 1);
  EXPECT_EQ(ReadWord(parent, kPspParent), parent);  // the root interpreter
  EXPECT_EQ(ReadWord(parent, kPspEnvironment), chain[1].mcb + 1);

  EXPECT_EQ(ReadWord(psp, 0), 0x20CD);
  EXPECT_EQ(ReadWord(psp, kPspTopOfMemory), 0xA000);
  EXPECT_EQ(ReadWord(psp, kPspHandleCount), 20);
  EXPECT_EQ(ReadWord(psp, kPspHandlePointer), kPspHandleTable);
  EXPECT_EQ(ReadWord(psp, kPspHandlePointer + 2), psp);
  EXPECT_EQ(ReadByte(psp, kPspHandleTable + 1), 1);
  EXPECT_EQ(ReadByte(psp, kPspHandleTable + 5), 0xFF);
  EXPECT_EQ(ReadByte(psp, kPspCommandTail + 1 + ReadByte(psp, kPspCommandTail)), 0x0D);
}

TEST_F(ArenaTest, AllocationIsFirstFitAndSplits) {
  u16 a, b, c, d, largest;
  ASSERT_EQ(AllocateMemory(0x100, a, largest), kOk);
  ASSERT_EQ(AllocateMemory(0x200, b, largest), kOk);
  ASSERT_EQ(AllocateMemory(0x100, c, largest), kOk);
  EXPECT_EQ(b, a + 0x101);
  EXPECT_EQ(c, b + 0x201);
  EXPECT_EQ(ReadMcb(a - 1).owner, ProgramPsp());
  ASSERT_EQ(FreeMemory(b), kOk);
  // The first free block large enough is b's; it is split.
  ASSERT_EQ(AllocateMemory(0x80, d, largest), kOk);
  EXPECT_EQ(d, b);
  EXPECT_EQ(ReadMcb(d - 1).size, 0x80);
  McbInfo rest = ReadMcb(u16(d + 0x80));
  EXPECT_EQ(rest.type, 'M');
  EXPECT_EQ(rest.owner, 0);
  EXPECT_EQ(rest.size, 0x200 - 0x80 - 1);
  // An exact fit takes the block without a split.
  u16 e;
  ASSERT_EQ(AllocateMemory(0x200 - 0x80 - 1, e, largest), kOk);
  EXPECT_EQ(e, d + 0x81);
}

TEST_F(ArenaTest, TooLargeGivesError8AndTheLargestBlock) {
  u16 a, b, largest = 0;
  const u16 tail = FreeTail();
  EXPECT_EQ(AllocateMemory(u16(tail + 1), a, largest), kInsufficientMemory);
  EXPECT_EQ(largest, tail);
  // Two free blocks: the larger one counts.
  ASSERT_EQ(AllocateMemory(0x1000, a, largest), kOk);
  ASSERT_EQ(AllocateMemory(0x10, b, largest), kOk);
  ASSERT_EQ(FreeMemory(a), kOk);
  EXPECT_EQ(AllocateMemory(0xFFFF, a, largest), kInsufficientMemory);
  EXPECT_EQ(largest, tail - 0x1000 - 1 - 0x10 - 1);
  // A 512 KB block fits into the default machine.
  u16 big;
  EXPECT_EQ(AllocateMemory(0x8000, big, largest), kOk);
}

TEST_F(ArenaTest, FreedNeighboursMergeOnTheNextWalk) {
  u16 a, b, c, largest;
  ASSERT_EQ(AllocateMemory(0x100, a, largest), kOk);
  ASSERT_EQ(AllocateMemory(0x100, b, largest), kOk);
  ASSERT_EQ(AllocateMemory(0x100, c, largest), kOk);
  ASSERT_EQ(FreeMemory(a), kOk);
  ASSERT_EQ(FreeMemory(b), kOk);
  u16 x;
  ASSERT_EQ(AllocateMemory(0x201, x, largest), kOk);  // a + b + b's MCB
  EXPECT_EQ(x, a);
}

TEST_F(ArenaTest, ResizeShrinksGrowsAndMerges) {
  u16 a, b, largest;
  ASSERT_EQ(AllocateMemory(0x100, a, largest), kOk);
  ASSERT_EQ(AllocateMemory(0x100, b, largest), kOk);
  ASSERT_EQ(ResizeMemory(a, 0x40, largest), kOk);
  EXPECT_EQ(ReadMcb(a - 1).size, 0x40);
  McbInfo gap = ReadMcb(u16(a + 0x40));
  EXPECT_EQ(gap.owner, 0);
  EXPECT_EQ(gap.size, 0x100 - 0x40 - 1);
  ASSERT_EQ(ResizeMemory(a, 0x100, largest), kOk);  // takes the gap back
  EXPECT_EQ(ReadMcb(a - 1).size, 0x100);
  EXPECT_EQ(ReadMcb(u16(a + 0x100)).owner, ProgramPsp());  // b follows directly
  // b is last: shrinking leaves a free tail merged with the free rest.
  const u16 before = FreeTail();
  ASSERT_EQ(ResizeMemory(b, 0x10, largest), kOk);
  EXPECT_EQ(FreeTail(), before + 0xF0);
  EXPECT_EQ(Chain().back().mcb, b + 0x10);
}

TEST_F(ArenaTest, ResizeBeyondFreeGivesError8WithLargestAndGrowsAsFarAsPossible) {
  u16 a, b, largest = 0;
  ASSERT_EQ(AllocateMemory(0x100, a, largest), kOk);
  ASSERT_EQ(AllocateMemory(0x100, b, largest), kOk);
  ASSERT_EQ(FreeMemory(b), kOk);
  const u16 possible = u16(0x100 + 1 + 0x100 + 1 + FreeTail());  // a, b, the rest
  EXPECT_EQ(ResizeMemory(a, 0xFFFF, largest), kInsufficientMemory);
  EXPECT_EQ(largest, possible);
  EXPECT_EQ(ReadMcb(a - 1).size, possible);
  EXPECT_EQ(ReadMcb(a - 1).type, 'Z');
  // The program block itself: a used block follows, so it cannot grow.
  const u16 psp = ProgramPsp();
  const u16 size = BlockParagraphs(psp);
  EXPECT_EQ(ResizeMemory(psp, u16(size + 1), largest), kInsufficientMemory);
  EXPECT_EQ(largest, size);
}

TEST_F(ArenaTest, BadBlocksGiveError9) {
  u16 largest;
  EXPECT_EQ(FreeMemory(0x1234), kInvalidBlock);
  EXPECT_EQ(ResizeMemory(0x1234, 1, largest), kInvalidBlock);
  EXPECT_EQ(FreeMemory(0), kInvalidBlock);
  // An 'M' that looks like an MCB but is not in the chain.
  u16 a;
  ASSERT_EQ(AllocateMemory(0x100, a, largest), kOk);
  WriteByte(u16(a + 0x10), 0, 'M');
  EXPECT_EQ(FreeMemory(u16(a + 0x11)), kInvalidBlock);
}

TEST_F(ArenaTest, DestroyedChainGivesError7) {
  u16 a, b, largest;
  ASSERT_EQ(AllocateMemory(0x100, a, largest), kOk);
  ASSERT_EQ(AllocateMemory(0x100, b, largest), kOk);
  WriteByte(u16(a - 1), 0, 'X');  // overwrite a's MCB
  EXPECT_EQ(AllocateMemory(0x10, a, largest), kMcbDestroyed);
  EXPECT_EQ(FreeMemory(b), kMcbDestroyed);
  EXPECT_EQ(ResizeMemory(b, 0x10, largest), kMcbDestroyed);
}

TEST_F(ArenaTest, RegisterInterfaceSetsCarryAndErrorCodes) {
  Regs r;
  r.ax = 0x4800;
  r.bx = 0xFFFF;
  Interrupt(0x21, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, kInsufficientMemory);
  EXPECT_EQ(r.bx, FreeTail());
  r = Regs{};
  r.ax = 0x4800;
  r.bx = 0x20;
  Interrupt(0x21, r);
  ASSERT_FALSE(r.carry);
  const u16 seg = r.ax;
  r = Regs{};
  r.ax = 0x4A00;
  r.es = seg;
  r.bx = 0x10;
  Interrupt(0x21, r);
  EXPECT_FALSE(r.carry);
  r = Regs{};
  r.ax = 0x4900;
  r.es = u16(seg + 3);
  Interrupt(0x21, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, kInvalidBlock);
  r = Regs{};
  r.ax = 0x5200;
  Interrupt(0x21, r);
  EXPECT_EQ(ReadWord(r.es, u16(r.bx - 2)), FirstMcb());
}

TEST_F(ArenaTest, SmallConventionalMemoryStillBoots) {
  MachineProfile p;
  p.conventionalKb = 64;
  p.imageKb = 512;
  p.heapKb = 512;
  Boot(p);
  std::vector<Block> chain = Chain();
  EXPECT_EQ(chain.back().mcb + 1 + chain.back().info.size, 0x1000);
  EXPECT_EQ(chain.back().info.owner, 0);  // 4 KB stay free
  EXPECT_GE(chain.back().info.size, 0xFF);
}

}  // namespace

namespace {

TEST(ArenaEnvironmentTest, OversizedEnvironmentIsCutAtAWholeVariable) {
  const std::string value(100, 'x');
  for (int i = 0; i < 400; ++i) SetEnv(("PCTEST" + std::to_string(i)).c_str(), value.c_str());
  ResetMachine(MachineProfile{});
  const u16 env = EnvironmentSegment();
  const u16 paragraphs = BlockParagraphs(env);
  EXPECT_LE(paragraphs, 32768 / 16);
  // Every variable in the block is whole, and the list ends with "\0\0".
  const u8* p = BlockBytes(env);
  size_t i = 0, limit = size_t(paragraphs) * 16;
  int whole = 0;
  while (i < limit && p[i] != 0) {
    std::string var(reinterpret_cast<const char*>(p + i));
    if (var.rfind("PCTEST", 0) == 0) {
      EXPECT_EQ(var.substr(var.find('=') + 1), value);
      ++whole;
    }
    i += var.size() + 1;
  }
  EXPECT_LT(i, limit);
  EXPECT_GT(whole, 200);
  for (int i = 0; i < 400; ++i) SetEnv(("PCTEST" + std::to_string(i)).c_str(), nullptr);
  ResetMachine(MachineProfile{});
}

}  // namespace

namespace {

// Random allocate / free / resize: the chain always covers conventional
// memory exactly, and every block the test holds keeps its size and owner.
TEST(ArenaPropertyTest, RandomOperationsKeepTheChainWhole) {
  ResetMachine(MachineProfile{});
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  struct Held {
    u16 segment, size;
  };
  std::vector<Held> held;
  for (int step = 0; step < 3000; ++step) {
    u16 largest = 0;
    switch (next() % 3) {
      case 0: {
        u16 want = u16(next() % 0x900), seg = 0;
        u16 e = AllocateMemory(want, seg, largest);
        if (e == kOk) held.push_back({seg, want});
        else ASSERT_EQ(e, kInsufficientMemory);
        break;
      }
      case 1:
        if (!held.empty()) {
          size_t i = next() % held.size();
          ASSERT_EQ(FreeMemory(held[i].segment), kOk);
          held.erase(held.begin() + long(i));
        }
        break;
      case 2:
        if (!held.empty()) {
          size_t i = next() % held.size();
          u16 want = u16(next() % 0x900);
          u16 e = ResizeMemory(held[i].segment, want, largest);
          if (e == kOk) held[i].size = want;
          else {
            ASSERT_EQ(e, kInsufficientMemory);
            held[i].size = largest;  // grown as far as it could
          }
        }
        break;
    }
    u16 mcb = FirstMcb();
    for (int guard = 0;; ++guard) {
      ASSERT_LT(guard, 5000);
      McbInfo m = ReadMcb(mcb);
      ASSERT_TRUE(m.type == 'M' || m.type == 'Z');
      if (m.type == 'Z') {
        ASSERT_EQ(mcb + 1 + m.size, 0xA000);
        break;
      }
      mcb = u16(mcb + 1 + m.size);
    }
    for (const Held& h : held) {
      ASSERT_EQ(BlockParagraphs(h.segment), h.size);
      ASSERT_EQ(ReadMcb(u16(h.segment - 1)).owner, ProgramPsp());
    }
  }
}

// Garbage over the arena: the services answer with errors, never crash.
TEST(ArenaPropertyTest, GarbageChainsGiveErrorsNotCrashes) {
  std::uint32_t seed = 777;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int round = 0; round < 200; ++round) {
    ResetMachine(MachineProfile{});
    for (int i = 0; i < 20; ++i) {
      u16 seg = u16(FirstMcb() + next() % 0x2000);
      WriteByte(seg, u16(next() % 16), u8(next()));
      if (next() % 4 == 0) WriteByte(seg, 0, next() % 2 ? 'M' : 'Z');
    }
    u16 seg = 0, largest = 0;
    u16 e = AllocateMemory(u16(next()), seg, largest);
    EXPECT_TRUE(e == kOk || e == kInsufficientMemory || e == kMcbDestroyed);
    e = ResizeMemory(u16(next()), u16(next()), largest);
    EXPECT_TRUE(e == kOk || e == kInsufficientMemory || e == kMcbDestroyed || e == kInvalidBlock);
    e = FreeMemory(u16(next()));
    EXPECT_TRUE(e == kOk || e == kMcbDestroyed || e == kInvalidBlock);
  }
  ResetMachine(MachineProfile{});
}

}  // namespace
