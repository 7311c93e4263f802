// What the file commands (DIR, TYPE, COPY, DEL, REN, MD, RD, MOVE) share:
// their words and switches, the files a name or pattern stands for, the
// questions they ask and the numbers and dates they show.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dos/types.h"

struct CommandWords {
  std::vector<std::string> names;     // as typed; "..." quotes taken off
  std::vector<std::string> switches;  // upper case, without the "/"
};

// Words separated by blanks; a "/" starts a switch also right after a name
// ("A.TXT/Y"); double quotes keep blanks inside a name, as long names need.
CommandWords SplitCommandWords(const std::string& args);
// True when at least `count` names were given; otherwise says "Required
// parameter missing".
bool HasNames(const CommandWords& words, std::size_t count);
// True when the switch letters (e.g. "W") are among the switches.
bool HasSwitch(const CommandWords& words, const char* name);
// The first switch that is not in `known` (a list such as "W B P A"), or
// empty when all are known.
std::string UnknownSwitch(const CommandWords& words, const std::vector<std::string>& known);

bool HasWildcards(const std::string& name);
// The directory part of a name with its "\" or ":" ("D:\X\" of "D:\X\A.TXT").
std::string DirectoryPart(const std::string& name);
// The last component of a name.
std::string NamePart(const std::string& name);
// "dir" + "\" + name, without doubling a "\" or after a drive's ":".
std::string JoinName(const std::string& dir, const std::string& name);
bool IsDirectory(const std::string& name);
bool IsSameFile(const std::string& a, const std::string& b);

struct FoundEntry {
  std::string name;  // the 8.3 name DOS shows
  dos::u8 attr = 0;
  dos::u16 time = 0;
  dos::u16 date = 0;
  dos::u32 size = 0;
};
// Every entry the pattern matches, in directory order; attrMask as for the
// DOS search (normal files always, others by their bits).
std::vector<FoundEntry> FindEntries(const std::string& pattern, dos::u8 attrMask);
// The long name of an entry of dir on a drive with long names, else empty.
std::string LongNameOf(const std::string& dir, const std::string& shortName);

// A name made from a pattern with wildcards ("*.BAK") and a source name
// ("NOTES.TXT" -> "NOTES.BAK"), the way DOS renames and copies.
std::string ApplyWildcardName(const std::string& pattern, const std::string& name);

// Shows the question, waits for one of the answer letters (upper case, e.g.
// "YNA"), echoes it with CR LF and returns it. ESC, Ctrl-C or the end of
// scripted keys answer 'N'.
char Ask(const std::string& question, const char* answers);

// 1234567 -> "1,234,567".
std::string GroupedNumber(std::uint64_t n);
// DOS packed date and time as DIR shows them: "12-21-26", " 6:18a".
std::string DateText(dos::u16 date);
std::string TimeText(dos::u16 time);

// The question COPY and MOVE ask before they replace a file: asked unless
// /Y (or COPYCMD=/Y) is given, or in a batch file unless /-Y is given;
// "All" answers it for the rest of the command.
struct OverwriteQuestion {
  bool ask = true;
  // True when `target` may be replaced.
  bool Allows(const std::string& target);
};
OverwriteQuestion OverwriteQuestionFor(const CommandWords& words);

// True when the drive of a name (or of the current directory) keeps long names.
bool OnLongNameDrive(const std::string& name);
// The name a found entry is known by: its long name where there is one.
std::string KeptName(const std::string& dir, const std::string& shortName);

// Copies one file to another (created or replaced), keeping its date and
// time; an incomplete copy is removed again. 0 or a DOS error code;
// writeFailed tells a failure while writing (no room) from one at the start.
dos::u16 CopyOneFile(const std::string& from, const std::string& to, bool& writeFailed);
