// DoSpawn: writes QX's memory to the prepared medium, redirects the standard
// handles, hands over to the resident part and restores QX afterwards.
#include <cstring>
#include <vector>

#include "dos/files/files.h"
#include "dos/pc/address_space.h"
#include "dos/pc/arena.h"
#include "qx/swap/engine.h"
#include "qx/swap/media.h"
#include "qx/swap/resident.h"

namespace {

// The next block QX owns after `from` (neither its own nor the kept one);
// false at the end of the chain.
bool NextOwnedBlock(std::uint16_t& from, std::uint16_t& found) {
  dos::u16 psp = dos::pc::ProgramPsp();
  std::uint16_t mcb = from;
  for (;;) {
    dos::pc::McbInfo info = dos::pc::ReadMcb(mcb);
    if (info.type != 'M' && info.type != 'Z') return false;
    if (info.owner == psp && mcb != swapParams.ownBlock && mcb != swapParams.keepBlock) {
      found = mcb;
      from = static_cast<std::uint16_t>(mcb + info.size + 1);
      return true;
    }
    if (info.type == 'Z') return false;
    mcb = static_cast<std::uint16_t>(mcb + info.size + 1);
  }
}

std::uint16_t SwapOut(SwapStream& stream, BlockDescriptor& own) {
  dos::u16 psp = dos::pc::ProgramPsp();
  own.segment = swapParams.ownBlock;
  own.size = dos::pc::ReadMcb(own.segment).size;
  own.offset = 0x590;  // the MCB and the resident paragraphs stay
  own.paragraphs = static_cast<std::uint16_t>(own.size - kResidentParagraphs);
  own.following = swapParams.extraBlocks;

  std::uint16_t walk = dos::pc::FirstMcb();
  if (dos::pc::ReadMcb(walk).type != 'M') walk = swapParams.ownBlock;
  BlockDescriptor current = own;
  for (;;) {
    BlockDescriptor next;
    bool more = current.following > 0;
    if (more) {
      std::uint16_t mcb;
      if (!NextOwnedBlock(walk, mcb)) {
        stream.Release();
        return 0x0501;
      }
      next.segment = mcb;
      next.size = dos::pc::ReadMcb(mcb).size;
      next.offset = 0;
      next.paragraphs = static_cast<std::uint16_t>(next.size + 1);
      next.following = static_cast<std::uint16_t>(current.following - 1);
    }
    bool ok = stream.Write(dos::pc::Linear(current.segment, current.offset), std::uint32_t(current.paragraphs) * 16);
    if (ok && more) {
      dos::pc::WriteBytes(psp, kPspDescriptor, &next, sizeof next);
      ok = stream.Write(dos::pc::Linear(psp, kPspDescriptor), sizeof next);
    }
    if (!ok) {
      stream.Release();
      return 0x0502;
    }
    if (!more) break;
    current = next;
  }
  if (!stream.CloseFile()) {
    stream.Release();
    return 0x0502;
  }
  stream.UnmapFrame();
  return 0;
}

// Opens a redirection file: input read-only; output appended (">name") at
// the end of an existing file or created; other output created.
dos::u16 OpenRedirection(int slot, const ShortString& name, dos::u16& handle) {
  if (slot == 0) return dos::OpenFile(name.CStr().c_str(), dos::kOpenRead, handle);
  if (name[1] == '>') {
    std::string file = name.CStr().substr(1);
    if (dos::OpenFile(file.c_str(), dos::kOpenReadWrite, handle) == dos::kOk) {
      dos::u32 pos;
      dos::SeekFile(handle, 0, 2, pos);
      return dos::kOk;
    }
    return dos::CreateFile(file.c_str(), 0, handle);
  }
  return dos::CreateFile(name.CStr().c_str(), 0, handle);
}

// Standard input, output and error in this order; 0 or the DOS error.
dos::u16 Redirect(const ShortString* names[3], int savedStd[3]) {
  for (int s = 0; s < 3; ++s) {
    savedStd[s] = -1;
    if (names[s]->Empty()) continue;
    dos::u16 file, dup;
    dos::u16 err = OpenRedirection(s, *names[s], file);
    if (err == dos::kOk) {
      err = dos::DupHandle(static_cast<dos::u16>(s), dup);
      if (err == dos::kOk) {
        savedStd[s] = dup;
        err = dos::ForceDupHandle(file, static_cast<dos::u16>(s));
      }
      dos::CloseFile(file);
    }
    if (err != dos::kOk) {
      RestoreStandardHandles(savedStd);
      return err;
    }
  }
  return 0;
}

void PutChildCommand(const ShortString& arguments, const ShortString& program) {
  dos::u16 psp = dos::pc::ProgramPsp();
  ShortString tail(arguments, 126);
  dos::pc::WriteByte(psp, kPspChildTail, static_cast<dos::u8>(tail.Length()));
  dos::pc::WriteBytes(psp, static_cast<dos::u16>(kPspChildTail + 1), tail.Data(), static_cast<dos::u32>(tail.Length()));
  dos::pc::WriteByte(psp, static_cast<dos::u16>(kPspChildTail + 1 + tail.Length()), '\r');
  std::string path = program.CStr().substr(0, 81);
  dos::pc::WriteBytes(psp, kPspProgramPath, path.c_str(), static_cast<dos::u32>(path.size() + 1));
}

}  // namespace

std::uint16_t DoSpawn(const ShortString& stderrName, const ShortString& stdoutName, const ShortString& stdinName,
                      const ShortString& arguments, const ShortString& program, std::uint16_t mode) {
  dos::u16 psp = dos::pc::ProgramPsp();
  if (SwapCodeSegment() <= psp + kResidentParagraphs - 1) return 0x0102;
  if (swapParams.method != kMethodEms && swapParams.method != kMethodXms && swapParams.method != kMethodFile)
    return 0x0500;

  std::vector<dos::u8> savedPsp(kPspSavedEnd - kPspSavedStart);
  dos::pc::ReadBytes(psp, kPspSavedStart, savedPsp.data(), static_cast<dos::u32>(savedPsp.size()));

  SwapStream stream(swapParams);
  BlockDescriptor own;
  if (std::uint16_t err = SwapOut(stream, own)) {
    dos::pc::WriteBytes(psp, kPspSavedStart, savedPsp.data(), static_cast<dos::u32>(savedPsp.size()));
    return err;
  }

  // The resident part's data: parameter block, descriptor, tail and path.
  dos::pc::WriteBytes(psp, kPspParameterBlock, &swapParams, sizeof swapParams);
  dos::pc::WriteBytes(psp, kPspDescriptor, &own, sizeof own);
  PutChildCommand(arguments, program);

  const ShortString* names[3] = {&stdinName, &stdoutName, &stderrName};
  int savedStd[3];
  if (dos::u16 err = Redirect(names, savedStd)) {
    stream.Release();
    dos::pc::WriteBytes(psp, kPspSavedStart, savedPsp.data(), static_cast<dos::u32>(savedPsp.size()));
    return static_cast<std::uint16_t>(0x0600 + err);
  }

  // While QX is away, a divide error lands on an IRET in the resident part.
  dos::pc::FarPtr divide = dos::pc::GetVector(0);
  dos::pc::SetVector(0, dos::pc::FarPtr{kPspIret, psp});
  std::uint16_t termWord = 0;
  std::uint16_t err = RunResidentPart(stream, own, savedStd, termWord);
  dos::pc::SetVector(0, divide);
  dos::pc::WriteBytes(psp, kPspSavedStart, savedPsp.data(), static_cast<dos::u32>(savedPsp.size()));
  if (err != 0) return static_cast<std::uint16_t>(0x0300 + err);
  return termWord;
}
