// Console services of DEVEX: output, key polling with cancel, the four-way
// question, the beep.
#pragma once
#include <cstdint>

namespace vex {

// Formatted write to standard output (printf rules).
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Write(const char* text);
void FlushOutput();

// Reads every waiting key; ESC sets ErrorCode to 255. Returns ErrorCode.
std::uint16_t PollEscape();
// The last key read by PollEscape (0 when none was read).
int LastKey();
// Writes "\n %s (Yes,Always,No,Cancel) " and waits for Y/A/N/C/ESC.
// 0 Yes, 1 Always, 2 No, 3 Cancel or ESC.
int AskChoice(const char* question);
void Beep();
bool KeyWaiting();
int ReadKeyNoEcho();
void Wait(int milliseconds);

}  // namespace vex

namespace vex {

// Blocks until a key is waiting (it stays in the keyboard buffer).
void WaitForKeyPress();
// Writes straight to the screen at the cursor (not to standard output).
void WriteConsoleDirect(const char* text);

}  // namespace vex
