#include "shell/prompt.h"

#include "dos/names/drives.h"

std::string PromptText() {
  dos::u8 drive = dos::GetCurrentDrive();
  std::string dir;
  dos::GetCurrentDir(0, dir);
  return std::string(1, static_cast<char>('A' + drive)) + ":\\" + dir + ">";
}
