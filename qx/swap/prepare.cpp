// PrepareSwap: counts what has to be saved (QX's own block above the
// resident part and every other block QX owns) and reserves room for it in
// EMS, XMS or a swap file.
#include <cstring>
#include <string>

#include "dos/files/files.h"
#include "dos/names/drives.h"
#include "dos/pc/address_space.h"
#include "dos/pc/arena.h"
#include "dos/pc/ems.h"
#include "dos/pc/profile.h"
#include "dos/pc/xms.h"
#include "qx/swap/engine.h"
#include "qx/swap/swap.h"

SwapParameterBlock swapParams;

namespace {

bool TryEms(std::uint32_t total) {
  using namespace dos::pc;
  if (!EmsDevicePresent() || EmsStatus() != 0) return false;
  dos::u8 version = 0;
  if (EmsGetVersion(version) != 0 || version < 0x30) return false;
  dos::u16 frame;
  if (EmsGetPageFrame(frame) != 0) return false;
  dos::u16 handle;
  if (EmsAllocatePages(static_cast<dos::u16>((total + 0x3FF) / 0x400), handle) != 0) return false;
  swapParams.emsFrame = frame;
  swapParams.handle = handle;
  return true;
}

bool TryXms(std::uint32_t total) {
  using namespace dos::pc;
  if (!XmsPresent()) return false;
  FarPtr entry = XmsEntryPoint();
  dos::u16 handle;
  dos::u8 error;
  if (XmsAllocate(static_cast<dos::u16>((total + 0x3F) / 0x40), handle, error) != 1) return false;
  swapParams.xmsEntry = (std::uint32_t(entry.segment) << 16) | entry.offset;
  swapParams.handle = handle;
  return true;
}

// Creates the swap file and, unless the mode says otherwise, makes it as
// large as the stream will be, so that a full disk shows before anything is
// freed.
bool TryFile(ShortString& name, std::uint16_t mode, std::uint32_t total) {
  dos::u8 attr = (mode & kSwapFileHidden) ? dos::kAttrHidden : 0;
  dos::u16 handle;
  std::string full = name.CStr();
  dos::u16 err =
      (mode & kSwapUniqueName) ? dos::CreateTempFile(full, attr, handle) : dos::CreateFile(full.c_str(), attr, handle);
  if (err != dos::kOk) return false;
  std::string canonical;
  if (dos::TrueName(full.c_str(), canonical) != dos::kOk) canonical = full;
  // Cut to DOS's 80 characters the name would be another file's, which the
  // clean-up would delete: such a place is not used.
  if (canonical.size() > 80) {
    dos::CloseFile(handle);
    dos::DeleteFile(full.c_str());
    return false;
  }
  name = ShortString(canonical, 80);
  std::strncpy(swapParams.swapFile, name.CStr().c_str(), sizeof swapParams.swapFile - 1);
  swapParams.handle = handle;

  bool reserve = !(mode & kSwapNoReserve);
  if (reserve && (mode & kSwapNoReserveRemote) && canonical.size() >= 2 && canonical[1] == ':')
    reserve = !dos::DriveIsRemote(static_cast<dos::u8>(canonical[0] - 'A'));
  if (!reserve) return true;

  dos::u32 pos = 0;
  dos::u16 done = 0;
  std::uint32_t last = total * 16 - 1;
  dos::u8 zero = 0;
  bool ok = dos::SeekFile(handle, static_cast<dos::i32>(last), 0, pos) == dos::kOk && pos == last &&
            dos::WriteFile(handle, &zero, 1, done) == dos::kOk && done == 1 &&
            dos::SeekFile(handle, 0, 0, pos) == dos::kOk && pos == 0;
  if (!ok) {
    dos::CloseFile(handle);
    dos::DeleteFile(swapParams.swapFile);
    swapParams.swapFile[0] = 0;
  }
  return ok;
}

}  // namespace

std::uint16_t SwapCodeSegment() {
  // The code copied into the resident part is the last 256 bytes of the
  // program image, which starts right after the PSP.
  std::uint32_t image = std::uint32_t(dos::pc::Profile().imageKb) * 1024;
  std::uint32_t linear = dos::pc::Linear(dos::pc::ProgramPsp(), 0x100) + image - 0x100;
  return static_cast<std::uint16_t>(linear >> 4);
}

int PrepareSwap(ShortString& name, std::uint16_t mode) {
  using namespace dos::pc;
  swapParams = SwapParameterBlock();
  dos::u16 psp = ProgramPsp();
  dos::u16 own = static_cast<dos::u16>(psp - 1);
  swapParams.ownBlock = own;
  swapParams.firstBlock = own;
  swapParams.envBlock = static_cast<dos::u16>(ReadWord(psp, kPspEnvironment) - 1);
  swapParams.keepBlock = (mode & kSwapKeepEnvironment) ? swapParams.envBlock : 0;

  if (SwapCodeSegment() <= psp + kResidentParagraphs - 1) {
    swapParams.method = kMethodTooLow;
    return kMethodTooLow;
  }

  dos::u16 mcb = FirstMcb();
  if (ReadMcb(mcb).type != 'M') mcb = own;
  // Paragraphs to save in all.
  std::uint32_t totalParagraphs = ReadMcb(own).size - kResidentParagraphs;
  bool firstSeen = false;
  for (;;) {
    McbInfo info = ReadMcb(mcb);
    if (info.type != 'M') break;
    if (info.owner == psp) {
      if (!firstSeen) {
        swapParams.firstBlock = mcb;
        firstSeen = true;
      }
      if (mcb != own && mcb != swapParams.keepBlock) {
        ++swapParams.extraBlocks;
        totalParagraphs += info.size + 2u;
      }
    }
    mcb = static_cast<dos::u16>(mcb + info.size + 1);
  }

  bool xmsFirst = (mode & kSwapXmsFirst) != 0;
  for (int attempt = 0; attempt < 2 && swapParams.method == kMethodNone; ++attempt) {
    bool ems = (attempt == 0) != xmsFirst;
    if (ems && (mode & kSwapEms) && TryEms(totalParagraphs)) swapParams.method = kMethodEms;
    if (!ems && (mode & kSwapXms) && TryXms(totalParagraphs)) swapParams.method = kMethodXms;
  }
  if (swapParams.method == kMethodNone && (mode & kSwapFile) && TryFile(name, mode, totalParagraphs))
    swapParams.method = kMethodFile;
  return swapParams.method;
}
