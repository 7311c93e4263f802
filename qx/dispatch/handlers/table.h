// The handler table: one row per handler block (and per program kind where
// a block distinguishes kinds), in the notation of rules.h.
#pragma once
#include <cstdint>

// How a handler treats UnpackDir.
enum class DirMode : std::uint8_t {
  Standard,          // enter it (creating it) and run there
  StandardNotPrint,  // the same, except that /P runs in the current directory
  NoChange,          // passed on the line (or ignored); no change of directory
};

enum RowFlags : std::uint8_t {
  kAlwaysShell = 1,  // every line starts with the program without extension
  kNoDelete = 2,     // /D never deletes
};

// Special steps of a few blocks, called by the common routine.
struct SpecialSteps {
  // Before the program search; 0 = not taken over, 1 = handled and ran a
  // program (the delete step follows), 2 = handled, nothing ran.
  int (*takeOver)() = nullptr;
  // After the program search, before the target directory; false ends the
  // handler without a run.
  bool (*beforeEnter)() = nullptr;
  // After the switch rules, before the line is composed.
  void (*afterRules)() = nullptr;
  void (*beforeRun)() = nullptr;
  void (*afterRun)() = nullptr;
};

struct HandlerRow {
  std::uint8_t codes[7];  // type codes served, 0 ends the list
  std::uint8_t family;    // tool-name table family (1-83)
  const char* kind;       // program kind test; "" for any
  DirMode dir;
  std::uint8_t flags;
  const char* rules;  // switch rules
  const char* line;   // parts of the normal line
  const char* print;  // parts of the /P line, nullptr: none
  const char* printRedirect;
  const char* quiet;  // parts of the /Q line, nullptr: none
  const char* quietRedirect;
  const SpecialSteps* special;
};

// The rows serving a type code, in table order (the first whose kind test
// holds for the program found is used). count gets the number of rows.
const HandlerRow* const* RowsForCode(std::uint8_t code, int& count);
// The whole table, for checks.
const HandlerRow* TableRows(int& count);

// The one routine that runs a handler from its rows.
void RunHandler(std::uint8_t code);
// True when the table has a row for the code (a type with no row is only
// reported, never unpacked).
bool HasHandler(std::uint8_t code);
