#include "vex/decrypt.h"

#include <cstring>

#include "vex/console.h"
#include "vex/messages.h"
#include "vex/reader.h"
#include "vex/state.h"

namespace vex {

char CurrentPassword[kPasswordCapacity] = {};

namespace {

void SetKey() {
  if (CurrentPassword[0] == 0) return;
  Archive.SetPassword(CurrentPassword);
}

}  // namespace

void ReadLine(const char* prompt, char* buffer, bool masked) {
  Print("\n  %s", prompt);
  FlushOutput();
  int n = 0;
  for (;;) {
    while (!KeyWaiting()) {
      if (ErrorCode) break;
      WaitForKeyPress();
    }
    if (ErrorCode != 0) break;
    // One key at a time, so that every character of a pasted password
    // counts (a poll would keep only the last of the keys waiting).
    int key = ReadKeyNoEcho();
    if (key == 27) ErrorCode = kExitCancel;
    if (ErrorCode != 0 || key == 13) break;
    if (key == 8) {
      if (n > 0) {
        Write("\b \b");
        FlushOutput();
        --n;
      }
    } else if (key >= 0x20 && key <= 0x7E && n < kPasswordCapacity - 1) {
      buffer[n++] = static_cast<char>(key);
      char echo[2] = {masked ? '*' : static_cast<char>(key), 0};
      WriteConsoleDirect(echo);
    }
  }
  buffer[n] = 0;
}

void StartDecryption() {
  Archive.StartChain();
  if (!(HeaderFlags() & kFlagEncrypted)) return;
  if (AlwaysUsePassword && CurrentPassword[0] != 0) return;
  int r;
  do {
    r = CurrentPassword[0] != 0 ? AskChoice(kMsgUseCurrentPassword) : 2;
    if (r == 3) {
      ErrorCode = kExitCancel;
    } else {
      if (r == 2) {
        Print(kMsgFoundEncrypted, OutputPath);
        ReadLine(kMsgEnterPassword, CurrentPassword, true);
      }
      SetKey();
    }
  } while (ErrorCode == 0 && CurrentPassword[0] == 0);
  AlwaysUsePassword = r == 1;
}

}  // namespace vex
