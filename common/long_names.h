// Long names where the drive keeps them: what an entry is called beyond its
// DOS name, and the DOS name a new long-named entry will show under.
#pragma once
#include "common/short_string.h"

// The last component of an existing name in its long form (capacity 255):
// "Holiday Photos 2024.zip" for HOL~L0SO.ZIP; the DOS name itself on a drive
// without long names, or when the name has no long form.
ShortString LongNameOf(const ShortString& path);
// The name to show for an existing file: its long name when it has one
// (one that is no valid 8.3 name), else its DOS name ("README.TXT" for the
// host's readme.txt), as reports name files.
ShortString ShownNameOf(const ShortString& path);
// True for a name that is no valid 8.3 name in any case.
bool IsLongName(const ShortString& name);
// How a name is shown: in capitals when it is a valid 8.3 name, else as it is.
ShortString ShownForm(const ShortString& longName);
// The long name without its extension ("Holiday Photos 2024"); the whole
// name when nothing is left before the last ".".
ShortString LongBaseOf(const ShortString& longName);
// True when the drive of path (the current drive when it names none) keeps
// long names.
bool DriveKeepsLongNames(const ShortString& path);
// The DOS name under which a new entry longName of dir (existing or still to
// be made; empty is the current directory) will show; making that name in
// dir then gives the entry its long name. Without long names, or for a name
// DOS does not allow, longName itself.
ShortString DosNameForNew(const ShortString& dir, const ShortString& longName);
// Plans every missing component of a path as typed, so that making the
// path (MakePath, which upper-cases it) keeps the spelling typed where the
// drive keeps long names ("BadArchives" rather than "badarchives").
void PlanPathAsTyped(const ShortString& typedPath);
