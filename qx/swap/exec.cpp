// SwapExec: everything of the swapped start up to the swap engine.
#include "common/strings.h"
#include "dos/files/files.h"
#include "dos/session/process.h"
#include "qx/swap/engine.h"
#include "qx/swap/swap.h"

namespace {

bool FileExistsNamed(const ShortString& name) {
  dos::u8 attr;
  return dos::GetAttributes(name.CStr().c_str(), attr) == dos::kOk;
}

// DOS 2 makes no unique names: "$$AAAAAA.AAA" is counted up while a file of
// that name exists. From the last character: one that has reached "Z" moves
// the position one to the left, a "." is stepped over, and the character at
// the position goes up by one.
void CountUpSwapName(ShortString& name) {
  int prefix = name.Length() + 2;  // the directory and "$$" stay
  name = name + "$$AAAAAA.AAA";
  while (FileExistsNamed(name)) {
    int pos = name.Length();
    while (pos > prefix && (name[pos] == 'Z' || name[pos] == '.')) --pos;
    if (pos <= prefix) break;  // every name is taken
    name.At(pos) = static_cast<char>(name[pos] + 1);
  }
}

}  // namespace

std::uint16_t SwapExec(const ShortString& programIn, const ShortString& argumentsIn, std::uint16_t mode) {
  RedirectionSlots slots;
  if (!ShellLocated()) LocateShell();

  ShortString program = programIn;
  ShortString arguments = argumentsIn;
  int kind = FindProgram(program);
  if (kind <= 0) return static_cast<std::uint16_t>(0x0200 + (-kind));
  if (kind == 2 || kind == 3) {
    if (ShellPath.Empty()) return 0x0207;
    if (kind == 2) arguments = ShellArgs + "/C " + program + " " + arguments;
    else arguments = ShellArgs + arguments;
    program = ShellPath;
  }

  int first = FirstOf(arguments, ShortString("<>"));
  if (first > 0 && !ParseRedirection(arguments, first, slots)) {
    slots.FreeAll();
    return 0x0600;
  }

  ShortString swapName(81);
  if (mode & kSwapFile) {
    if (!ChooseTempDir(swapName)) {
      mode = static_cast<std::uint16_t>(mode & ~kSwapFile);
    } else {
      dos::u8 major, minor;
      dos::GetVersion(major, minor);
      if (major >= 3) mode = static_cast<std::uint16_t>(mode | kSwapUniqueName);
      else CountUpSwapName(swapName);
    }
  }

  mode = static_cast<std::uint16_t>(mode | kSwapKeepEnvironment);
  std::uint16_t result;
  int method = PrepareSwap(swapName, mode);
  if (method == kMethodNone) result = 0x0101;
  else if (method == kMethodTooLow) result = 0x0102;
  else result = DoSpawn(slots.Name(2), slots.Name(1), slots.Name(0), arguments, program, mode);
  slots.FreeAll();
  return result;
}
