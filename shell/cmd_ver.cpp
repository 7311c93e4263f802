// VER: the DOS version the machine reports.
#include <string>

#include "dos/session/process.h"
#include "shell/commands.h"
#include "shell/shell_state.h"

void CmdVer(const std::string&) {
  dos::u8 major = 0, minor = 0;
  dos::GetVersion(major, minor);
  std::string minorText = std::to_string(minor);
  if (minorText.size() < 2) minorText = "0" + minorText;
  Out("\r\nMS-DOS Version " + std::to_string(major) + "." + minorText + "\r\n\r\n");
}
