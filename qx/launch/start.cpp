#include "qx/launch/start.h"

#include "dos/exec/exec.h"

std::uint16_t PlainStart(const ShortString& path, const ShortString& tail) {
  // A name longer than DOS's 79 characters is not cut to another program's.
  if (path.Length() > 79) return 0x0302;
  ShortString program(path, 79);
  ShortString text(tail, dos::kMaxTail);
  dos::u16 err = dos::ExecProgram(program.CStr().c_str(), text.View());
  if (err != dos::kOk) return static_cast<std::uint16_t>(0x0300 + err);
  return dos::GetReturnCode();
}

ProgramStarter StartProgram = PlainStart;
