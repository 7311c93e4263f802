// CD / CHDIR: without argument shows the current directory (of a drive, for
// "CD X:"); with one changes it.
#include "dos/names/drives.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

void CmdCd(const std::string& args) {
  std::string target = TrimBlanks(args);
  bool driveOnly = target.size() == 2 && target[1] == ':';
  if (target.empty() || driveOnly) {
    dos::u8 drive1 = 0;
    char letter = static_cast<char>('A' + dos::GetCurrentDrive());
    if (driveOnly) {
      letter = UpperCase(target)[0];
      drive1 = static_cast<dos::u8>(letter - 'A' + 1);
    }
    std::string dir;
    if (dos::GetCurrentDir(drive1, dir) != dos::kOk) {
      Err(msg::kInvalidDrive);
      return;
    }
    Out(std::string(1, letter) + ":\\" + dir + msg::kNewLine);
    return;
  }
  if (dos::ChangeDir(target.c_str()) != dos::kOk) Err(msg::kInvalidDir);
}
