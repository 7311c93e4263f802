#include "qx/launch/memory.h"

#include "dos/pc/arena.h"
#include "dos/pc/program_heap.h"

bool HeapHasRoom(std::uint32_t bytes) { return dos::pc::HeapLargestFree() >= bytes; }

std::uint16_t ShrinkProgramBlock(std::uint16_t& fullSize) {
  fullSize = dos::pc::HeapEndParagraphs();
  dos::u16 largest = 0;
  return dos::pc::ResizeMemory(dos::pc::ProgramPsp(), dos::pc::HeapTopParagraphs(), largest);
}

std::uint16_t GrowProgramBlock(std::uint16_t fullSize) {
  dos::u16 largest = 0;
  dos::u16 err = dos::pc::ResizeMemory(dos::pc::ProgramPsp(), fullSize, largest);
  if (err != dos::kOk) dos::pc::HeapClampToBlock();
  return err;
}
