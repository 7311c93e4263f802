// The program heap: a bump pointer (HeapPtr) between HeapOrg and HeapEnd
// with a sorted free list of pieces returned below it. Granularity 8 bytes.
#include "dos/pc/program_heap.h"

#include <algorithm>
#include "dos/pc/arena.h"
#include "dos/pc/machine_state.h"

namespace dos::pc {
namespace {

u32 Round8(u32 n) { return (n + 7) & ~u32(7); }

// Lowers HeapPtr over free pieces that end at it.
void DropTopPieces(MachineState& m) {
  while (!m.heapFree.empty()) {
    HeapPiece& last = m.heapFree.back();
    if (last.linear + last.size != m.heapPtr) break;
    m.heapPtr = last.linear;
    m.heapFree.pop_back();
  }
}

}  // namespace

bool HeapAllocate(u32 bytes, FarPtr& where) {
  MachineState& m = Machine();
  u32 size = Round8(std::max<u32>(bytes, 1));
  for (size_t i = 0; i < m.heapFree.size(); ++i) {
    HeapPiece& p = m.heapFree[i];
    if (p.size < size) continue;
    where = FarOf(p.linear);
    p.linear += size;
    p.size -= size;
    if (p.size == 0) m.heapFree.erase(m.heapFree.begin() + long(i));
    return true;
  }
  if (m.heapEnd - m.heapPtr < size) return false;
  where = FarOf(m.heapPtr);
  m.heapPtr += size;
  return true;
}

void HeapRelease(FarPtr where, u32 bytes) {
  MachineState& m = Machine();
  u32 at = Linear(where.segment, where.offset);
  u32 size = Round8(std::max<u32>(bytes, 1));
  if (at < m.heapOrg || at + size > m.heapPtr) return;  // not a heap piece
  auto it = std::lower_bound(m.heapFree.begin(), m.heapFree.end(), at,
                             [](const HeapPiece& p, u32 a) { return p.linear < a; });
  it = m.heapFree.insert(it, HeapPiece{at, size});
  // Merge with the following, then the preceding piece.
  auto next = it + 1;
  if (next != m.heapFree.end() && it->linear + it->size == next->linear) {
    it->size += next->size;
    m.heapFree.erase(next);
  }
  if (it != m.heapFree.begin()) {
    auto prev = it - 1;
    if (prev->linear + prev->size == it->linear) {
      prev->size += it->size;
      m.heapFree.erase(it);
    }
  }
  DropTopPieces(m);
}

u32 HeapLargestFree() {
  MachineState& m = Machine();
  u32 best = m.heapEnd > m.heapPtr ? m.heapEnd - m.heapPtr : 0;
  for (const HeapPiece& p : m.heapFree) best = std::max(best, p.size);
  return best;
}

u32 HeapTotalFree() {
  MachineState& m = Machine();
  u32 total = m.heapEnd > m.heapPtr ? m.heapEnd - m.heapPtr : 0;
  for (const HeapPiece& p : m.heapFree) total += p.size;
  return total;
}

u16 HeapTopParagraphs() {
  MachineState& m = Machine();
  return u16((m.heapPtr - Linear(m.programPsp, 0) + 15) / 16);
}

u16 HeapEndParagraphs() {
  MachineState& m = Machine();
  return u16((m.heapEnd - Linear(m.programPsp, 0)) / 16);
}

void HeapClampToBlock() {
  MachineState& m = Machine();
  u32 blockEnd = Linear(m.programPsp, 0) + u32(BlockParagraphs(m.programPsp)) * 16;
  if (m.heapEnd <= blockEnd) return;
  m.heapEnd = std::max(blockEnd, m.heapOrg);
  if (m.heapPtr > m.heapEnd) m.heapPtr = m.heapEnd;  // used pieces above are lost
  while (!m.heapFree.empty() && m.heapFree.back().linear >= m.heapEnd) m.heapFree.pop_back();
  if (!m.heapFree.empty()) {
    HeapPiece& last = m.heapFree.back();
    last.size = std::min(last.size, m.heapEnd - last.linear);
  }
}

}  // namespace dos::pc
