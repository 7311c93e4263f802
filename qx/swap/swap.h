// Starting a child with QX swapped out of conventional memory: the program
// search, the command interpreter in front of batch files, redirection taken
// out of the argument text, the swap file's directory, and the result word.
#pragma once
#include <cstdint>
#include "common/short_string.h"

// Mode bits handed from RunCommand through SwapExec to the engine.
enum SwapMode : std::uint16_t {
  kSwapEms = 0x0001,
  kSwapXms = 0x0002,
  kSwapFile = 0x0004,
  kSwapXmsFirst = 0x0010,
  kSwapFileHidden = 0x0040,
  kSwapUniqueName = 0x0080,
  kSwapNoReserve = 0x0100,
  kSwapNoReserveRemote = 0x0200,
  kSwapKeepEnvironment = 0x4000,
};

// program: the program's path (empty = the command interpreter); arguments:
// its argument text; mode: the mode bits. Returns the child's termination
// word (type high, exit code low) or an error word: 0x0101 no swap medium,
// 0x0102 swap code too low, 0x0200 not found, 0x0200 + 1..6 a path check
// error, 0x0203 wildcards or no file, 0x0207 no command interpreter,
// 0x0300 + DOS error the program cannot start, 0x0500-0x0502 engine errors,
// 0x0600 malformed redirection, 0x0600 + DOS error a redirection file fails.
std::uint16_t SwapExec(const ShortString& program, const ShortString& arguments, std::uint16_t mode);

// The command interpreter, found once per run from COMSPEC (else
// COMMAND.COM along PATH): its full path and the arguments that followed it
// in COMSPEC (ending in one blank when not empty). ShellPath empty: none.
extern ShortString ShellPath;
extern ShortString ShellArgs;
void LocateShell();
// Forgets the interpreter found, so that the next SwapExec looks again.
void ForgetShell();
bool ShellLocated();

// Path check flags: negative errors -1 drive, -2 directory, -3 malformed,
// -4 drive letter, -5 directory too long, -6 critical error; else bits.
enum PathFlags : std::int16_t {
  kPathWildcards = 0x0001,
  kPathHasExtension = 0x0002,
  kPathHasName = 0x0004,
  kPathHasDirectory = 0x0008,
  kPathHasDrive = 0x0010,
  kPathExists = 0x0020,
};
// keepName bit 0: a name that turns out to be a directory stays a file name
// (1) or is taken as the directory (0). Outputs: drive ("C:"), directory
// ("\DIR\"), name, extension (".EXT") and the full path.
std::int16_t CheckPath(const ShortString& path, std::uint16_t keepName, ShortString& drive, ShortString& dir,
                       ShortString& name, ShortString& ext, ShortString& full);

// 1 program, 2 batch file, 3 the empty name with an interpreter, 0 not
// found, a negative CheckPath error, -7 the empty name without interpreter.
// name becomes the full path found.
int FindProgram(ShortString& name);

// The directory for a swap file (full path ending in "\"); false if none.
bool ChooseTempDir(ShortString& dir);

// Redirection names taken out of the argument text, kept on QX's heap: a
// short string and a zero byte each; an appended output name starts with
// ">". Slots: 0 standard input, 1 standard output, 2 standard error.
struct RedirectionSlots {
  std::uint16_t segment[3] = {0, 0, 0};  // 0 = empty
  std::uint16_t offset[3] = {0, 0, 0};
  std::uint16_t bytes[3] = {0, 0, 0};
  ShortString Name(int slot) const;  // "" for an empty slot
  void FreeAll();
};
bool ParseRedirection(ShortString& arguments, int position, RedirectionSlots& slots);

// Position of the first character of text that is in set (0 if none).
int FirstOf(const ShortString& text, const ShortString& set);
