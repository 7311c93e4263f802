// SwapExec without the swap engine: the child is started plainly, with QX
// staying in memory. An empty program name stands for the command
// interpreter named by COMSPEC.
#include <string>

#include "dos/process.h"
#include "frontend/launcher_start.h"
#include "frontend/swap.h"

std::uint16_t SwapExec(const ShortString& program, const ShortString& arguments, std::uint16_t mode) {
  if (!program.Empty()) return StartProgram(program, arguments);
  std::string comspec;
  dos::GetEnv("COMSPEC", comspec);
  if (comspec.empty()) return 0x0207;
  return StartProgram(ShortString(comspec), arguments);
}
