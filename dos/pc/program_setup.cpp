// The arena as DOS leaves it when this program starts: the parent command
// interpreter's PSP block and environment, this program's environment, its
// PSP block (PSP, image, heap) and the free rest.
#include <algorithm>
#include <string>
#include <vector>
#include "dos/pc/arena.h"
#include "dos/pc/machine_state.h"
#include "dos/session/process.h"

namespace dos::pc {
namespace {

constexpr u16 kPspParagraphs = 0x10;
constexpr u16 kShellBlockParagraphs = 0x00BF;  // a resident interpreter, 3 KB
constexpr u16 kMaxEnvironmentBytes = 32768;

void PutMcb(u16 mcb, u8 type, u16 owner, u16 size, std::string_view name) {
  WriteByte(mcb, 0, type);
  WriteWord(mcb, 1, owner);
  WriteWord(mcb, 3, size);
  for (u16 i = 0; i < 8; ++i) WriteByte(mcb, u16(8 + i), i < name.size() ? u8(name[i]) : 0);
}

u16 ParagraphsFor(size_t bytes) { return u16((bytes + 15) / 16); }

// The variables part of an environment block ("A=1\0B=2\0\0").
std::vector<u8> VariablesOf(const std::vector<u8>& block) {
  for (size_t i = 0; i + 1 < block.size(); ++i)
    if (block[i] == 0 && block[i + 1] == 0) return std::vector<u8>(block.begin(), block.begin() + i + 2);
  return {0, 0};
}

// The program's file name without extension, for its MCB name field.
std::string ProgramName(const std::vector<u8>& block) {
  std::vector<u8> vars = VariablesOf(block);
  size_t at = vars.size() + 2;  // after the count word
  std::string path;
  for (size_t i = at; i < block.size() && block[i]; ++i) path += char(block[i]);
  size_t slash = path.find_last_of("\\:");
  if (slash != std::string::npos) path = path.substr(slash + 1);
  size_t dot = path.find('.');
  if (dot != std::string::npos) path.resize(dot);
  return path.substr(0, 8);
}

void FillPsp(u16 psp, u16 parent, u16 environment, u16 top, std::string_view tail) {
  WriteWord(psp, 0x00, 0x20CD);  // INT 20h
  WriteWord(psp, kPspTopOfMemory, top);
  for (int i = 0; i < 3; ++i) {  // INT 22h, 23h, 24h as found at start
    FarPtr v = GetVector(u8(0x22 + i));
    WriteWord(psp, u16(0x0A + 4 * i), v.offset);
    WriteWord(psp, u16(0x0C + 4 * i), v.segment);
  }
  WriteWord(psp, kPspParent, parent);
  static const u8 kHandles[5] = {0x01, 0x01, 0x01, 0x00, 0x02};
  for (u16 i = 0; i < 20; ++i) WriteByte(psp, u16(kPspHandleTable + i), i < 5 ? kHandles[i] : 0xFF);
  WriteWord(psp, kPspEnvironment, environment);
  WriteWord(psp, kPspHandleCount, 20);
  WriteWord(psp, kPspHandlePointer, kPspHandleTable);
  WriteWord(psp, kPspHandlePointer + 2, psp);
  WriteDword(psp, 0x38, 0xFFFFFFFF);
  WriteByte(psp, 0x50, 0xCD);  // INT 21h / RETF
  WriteByte(psp, 0x51, 0x21);
  WriteByte(psp, 0x52, 0xCB);
  for (u16 fcb : {u16(0x5C), u16(0x6C)})
    for (u16 i = 1; i < 12; ++i) WriteByte(psp, u16(fcb + i), ' ');
  size_t n = std::min<size_t>(tail.size(), 126);
  WriteByte(psp, kPspCommandTail, u8(n));
  WriteBytes(psp, kPspCommandTail + 1, tail.data(), u32(n));
  WriteByte(psp, u16(kPspCommandTail + 1 + n), 0x0D);
}

}  // namespace

void BuildArena(MachineState& m) {
  const u16 top = ConventionalTop(m);
  std::vector<u8> env = EnvironmentBlock();
  if (env.size() < 2) env = {0, 0, 0, 0, 0};  // no variables, count 0
  if (env.size() > kMaxEnvironmentBytes) {
    // Keep the whole variables that fit, then the end mark and a count of 0.
    size_t end = kMaxEnvironmentBytes - 3;
    while (end > 0 && env[end - 1] != 0) --end;
    env.resize(end);
    env.insert(env.end(), {0, 0, 0});
  }
  std::vector<u8> shellEnv = VariablesOf(env);

  // Parent command interpreter: PSP block, then its environment.
  u16 mcb = kFirstMcbSegment;
  const u16 shellPsp = u16(mcb + 1);
  PutMcb(mcb, 'M', shellPsp, kShellBlockParagraphs, "COMMAND");
  mcb = u16(mcb + 1 + kShellBlockParagraphs);
  const u16 shellEnvSeg = u16(mcb + 1);
  const u16 shellEnvParas = std::max<u16>(ParagraphsFor(shellEnv.size()), 0x10);
  PutMcb(mcb, 'M', shellPsp, shellEnvParas, "");
  WriteBytes(shellEnvSeg, 0, shellEnv.data(), u32(shellEnv.size()));
  FillPsp(shellPsp, shellPsp, shellEnvSeg, top, "");
  mcb = u16(mcb + 1 + shellEnvParas);

  // This program: environment, then its PSP block.
  const u16 envMcb = mcb;
  const u16 envSeg = u16(envMcb + 1);
  const u16 envParas = ParagraphsFor(env.size());
  const u16 pspMcb = u16(envSeg + envParas);
  const u16 psp = u16(pspMcb + 1);
  PutMcb(envMcb, 'M', psp, envParas, "");
  WriteBytes(envSeg, 0, env.data(), u32(env.size()));

  // Image and heap shrink (heap first) when the profile's memory is small;
  // 4 KB stay free so that DOS has something to give.
  u32 room = top > psp + 0x100 ? u32(top - psp - 0x100) : 0;
  u32 avail = room > kPspParagraphs ? room - kPspParagraphs : 0;
  u32 image = std::min<u32>(u32(m.profile.imageKb) * 64, avail);
  u32 heap = std::min<u32>(u32(m.profile.heapKb) * 64, avail - image);
  const u16 blockParas = u16(kPspParagraphs + image + heap);
  const u16 freeMcb = u16(psp + blockParas);
  const bool hasFree = freeMcb < top;
  PutMcb(pspMcb, hasFree ? 'M' : 'Z', psp, hasFree ? blockParas : u16(top - psp), ProgramName(env));
  if (hasFree) PutMcb(freeMcb, 'Z', 0, u16(top - freeMcb - 1), "");
  FillPsp(psp, shellPsp, envSeg, top, CommandTail());

  m.programPsp = psp;
  m.currentPsp = psp;
  m.heapOrg = Linear(u16(psp + kPspParagraphs + image), 0);
  m.heapPtr = m.heapOrg;
  m.heapEnd = Linear(u16(psp + blockParas), 0);
  m.heapFree.clear();
}

}  // namespace dos::pc
