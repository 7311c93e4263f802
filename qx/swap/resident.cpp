#include "qx/swap/resident.h"

#include <string>

#include "dos/exec/exec.h"
#include "dos/files/files.h"
#include "dos/files/terminate.h"
#include "dos/pc/address_space.h"
#include "dos/pc/arena.h"

namespace {

constexpr dos::u8 kFreeOwner = 0;

dos::u8 TypeOf(std::uint16_t mcb) { return dos::pc::ReadByte(mcb, 0); }
std::uint16_t OwnerOf(std::uint16_t mcb) { return dos::pc::ReadWord(mcb, 1); }
std::uint16_t SizeOf(std::uint16_t mcb) { return dos::pc::ReadWord(mcb, 3); }
void SetMcb(std::uint16_t mcb, dos::u8 type, std::uint16_t owner, std::uint16_t size) {
  dos::pc::WriteByte(mcb, 0, type);
  dos::pc::WriteWord(mcb, 1, owner);
  dos::pc::WriteWord(mcb, 3, size);
}

// QX cannot be put back together: it ends here.
[[noreturn]] void CannotRestore() { dos::Terminate(255); }

void FreeOtherBlocks() {
  dos::u16 psp = dos::pc::ProgramPsp();
  std::uint16_t mcb = swapParams.firstBlock;
  for (;;) {
    dos::u8 type = TypeOf(mcb);
    if (type != 'M' && type != 'Z') return;
    std::uint16_t next = static_cast<std::uint16_t>(mcb + SizeOf(mcb) + 1);
    if (OwnerOf(mcb) == psp && mcb != swapParams.ownBlock && mcb != swapParams.keepBlock) {
      dos::pc::FreeMemory(static_cast<dos::u16>(mcb + 1));
      if (mcb == swapParams.envBlock) dos::pc::WriteWord(psp, dos::pc::kPspEnvironment, 0);
    }
    if (type == 'Z') return;
    mcb = next;
  }
}

std::string ProgramAtPsp() {
  std::string path;
  dos::u16 psp = dos::pc::ProgramPsp();
  for (dos::u16 i = 0; i < 81; ++i) {
    char c = static_cast<char>(dos::pc::ReadByte(psp, static_cast<dos::u16>(kPspProgramPath + i)));
    if (c == 0) break;
    path += c;
  }
  return path;
}

std::string TailAtPsp() {
  dos::u16 psp = dos::pc::ProgramPsp();
  dos::u8 n = dos::pc::ReadByte(psp, kPspChildTail);
  std::string tail(n, '\0');
  dos::pc::ReadBytes(psp, static_cast<dos::u16>(kPspChildTail + 1), tail.data(), n);
  return tail;
}

}  // namespace

std::uint16_t ExecFromResident(const char* program, std::string_view tail, std::uint16_t& termWord) {
  dos::u16 err = dos::ExecProgram(program, tail);
  termWord = err == dos::kOk ? dos::GetReturnCode() : 0;
  return err;
}

ResidentStarter StartResidentChild = ExecFromResident;

void RestoreStandardHandles(const int savedStd[3]) {
  for (dos::u16 h = 0; h < 3; ++h) {
    if (savedStd[h] < 0) continue;
    dos::ForceDupHandle(static_cast<dos::u16>(savedStd[h]), h);
    dos::CloseFile(static_cast<dos::u16>(savedStd[h]));
  }
}

bool RestoreBlock(std::uint16_t from, std::uint16_t mcb, std::uint16_t size) {
  std::uint16_t m = from;
  for (;;) {
    dos::u8 type = TypeOf(m);
    if ((type != 'M' && type != 'Z') || m > mcb) return false;
    std::uint32_t next = std::uint32_t(m) + SizeOf(m) + 1;
    if (mcb < next) break;
    if (type == 'Z') return false;
    m = static_cast<std::uint16_t>(next);
  }
  if (OwnerOf(m) != kFreeOwner) return false;
  if (mcb > m) {
    // Split: the front stays free in front of the wanted MCB.
    dos::u8 type = TypeOf(m);
    std::uint16_t end = static_cast<std::uint16_t>(m + SizeOf(m) + 1);
    SetMcb(m, 'M', kFreeOwner, static_cast<std::uint16_t>(mcb - m - 1));
    SetMcb(mcb, type, kFreeOwner, static_cast<std::uint16_t>(end - mcb - 1));
    m = mcb;
  }
  while (SizeOf(m) < size) {
    if (TypeOf(m) == 'Z') return false;
    std::uint16_t next = static_cast<std::uint16_t>(m + SizeOf(m) + 1);
    if (OwnerOf(next) != kFreeOwner || (TypeOf(next) != 'M' && TypeOf(next) != 'Z')) return false;
    SetMcb(m, TypeOf(next), kFreeOwner, static_cast<std::uint16_t>(SizeOf(m) + SizeOf(next) + 1));
  }
  if (SizeOf(m) > size) {
    std::uint16_t rest = static_cast<std::uint16_t>(m + size + 1);
    SetMcb(rest, TypeOf(m), kFreeOwner, static_cast<std::uint16_t>(SizeOf(m) - size - 1));
    SetMcb(m, 'M', kFreeOwner, size);
  }
  SetMcb(m, TypeOf(m), dos::pc::ProgramPsp(), SizeOf(m));
  return true;
}

std::uint16_t RunResidentPart(SwapStream& stream, const BlockDescriptor& own, const int savedStd[3],
                              std::uint16_t& termWord) {
  dos::u16 psp = dos::pc::ProgramPsp();
  dos::u16 largest;
  dos::pc::ResizeMemory(psp, kResidentParagraphs, largest);
  FreeOtherBlocks();

  std::string program = ProgramAtPsp();
  std::uint16_t err = StartResidentChild(program.c_str(), TailAtPsp(), termWord);

  RestoreStandardHandles(savedStd);
  if (dos::pc::ResizeMemory(psp, own.size, largest) != dos::kOk) {
    // QX ends here; its swap medium goes back first, so no hidden swap file
    // is left behind in the temporary directory.
    stream.Release();
    CannotRestore();
  }

  bool ok = stream.StartReading() &&
            stream.Read(dos::pc::Linear(own.segment, own.offset), std::uint32_t(own.paragraphs) * 16);
  BlockDescriptor current = own;
  std::uint16_t walkFrom = swapParams.firstBlock;
  dos::u8 firstType = TypeOf(walkFrom);
  if (firstType != 'M' && firstType != 'Z') walkFrom = dos::pc::FirstMcb();
  while (ok && current.following > 0) {
    BlockDescriptor next;
    ok = stream.Read(dos::pc::Linear(psp, kPspDescriptor), sizeof next);
    if (!ok) break;
    dos::pc::ReadBytes(psp, kPspDescriptor, &next, sizeof next);
    ok = RestoreBlock(walkFrom, next.segment, next.size) &&
         stream.Read(dos::pc::Linear(next.segment, next.offset), std::uint32_t(next.paragraphs) * 16);
    walkFrom = next.segment;
    current = next;
  }
  if (!ok) {
    stream.Release();
    CannotRestore();
  }
  stream.Release();
  return err;
}
