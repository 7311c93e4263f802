// QX's main program: start-up values, switches, mail-archive mode and the
// loop over the matching archives. The parsing steps are separate routines
// so that each can be checked on its own.
#pragma once
#include <cstdint>
#include <string_view>
#include "common/short_string.h"

// Writes a whole text unchanged to standard output through DOS, so that it
// can be redirected; every message of QX goes this way.
void WriteConsole(std::string_view text);

// The whole run; ends the program with QX's exit code.
[[noreturn]] void RunQx();

// Start-up values (command tail, own path and directory, 4DOS/NDOS).
void CaptureStartup();
bool ShellIs4DosOrNDos();

// Blank-separated parameters of a command tail, as DOS programs count them.
int ParamCount(const ShortString& tail);
ShortString ParamStr(int n, const ShortString& tail);

bool WantsUsage(const ShortString& tail);
void WriteUsage();

// True when the switch (slash and letter) occurs in the upper-cased tail.
bool HasSwitch(const ShortString& upperTail, char letter);
// Sets every switch field of options from the upper-cased tail, then the
// /X and /V-/P-/T rules.
void SetSwitches(const ShortString& upperTail);
// The /B value: text after the first "/B" up to a blank, cut at "/",
// without a trailing backslash.
ShortString BadArchiveDirFrom(const ShortString& upperTail);
// The same value in the letter case the command tail has (the positions
// of the upper-cased tail apply).
ShortString BadArchiveDirAsTyped(const ShortString& tail, const ShortString& upperTail);
// The /G value from the tail as typed, found through the upper-cased tail.
ShortString PasswordFrom(const ShortString& tail, const ShortString& upperTail);

struct TargetAndSpecs {
  ShortString ArgText{255};    // cut at the first "/", target removed
  ShortString Target{255};     // empty when the last word is no path; uncut
  ShortString FileSpecs{255};  // "*.*" when only the archive name is left
};
// The last word is the target when it ends in "\" or ":", or, on a command
// line started from Linux, names an existing folder the Linux way.
TargetAndSpecs SplitTargetAndSpecs(const ShortString& upperTail);
// The /A folder of an archive below target (empty: the current directory),
// ending in "\": the archive's long name without its extension where the
// drive keeps long names, else its base; one that an earlier archive of the
// run took gives the whole name, then "NAME (2)" ("NAME.002" without long
// names) and so on.
ShortString ArchiveFolder(const ShortString& target, const ShortString& archiveName);
// True for a word that an argument from Linux gave, naming an existing
// folder the Linux way ("out", "./out", "/tmp/x").
bool IsHostFolderWord(const ShortString& word);
// The file specifications of words in the letter case the command tail has
// them (the same positions as in the upper-cased tail), so that a host
// unpacker, which matches member names case-sensitively, gets "*.txt" as
// typed. DOS unpackers do not mind either way.
ShortString FileSpecsAsTyped(const ShortString& tail, const TargetAndSpecs& words);

// The directory part of the archive specification with the found name,
// a "." appended when the name has no extension.
ShortString ArchiveNameFor(const ShortString& archiveSpec, const char* foundName);
// Mail filter: the extension names a weekday and ends in a digit or capital.
bool PassesMailFilter(const ShortString& archiveName);

// Mail mode: set-up at the start, the temporary directory per archive, and
// moving the files back at the end.
void SetUpMailMode();
bool HasExplicitMailDir();
const ShortString& MailExplicitDir();  // ends in "\" or ":"
void PrepareMailTempDir();             // ends QX with 254 when it cannot be made
// False when a file could not be moved back under its own name: it went
// under a free name beside the file that has it, or stayed in "MTMP$$$",
// which is then kept.
bool FinishMailMode();
