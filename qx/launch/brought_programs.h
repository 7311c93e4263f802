// Programs that an archive brought. QX never starts a program or batch file
// that appeared, after QX began unpacking, in a directory it unpacked into
// during this run (or below it): an archive that holds UNZIP.EXE or SCANVIR.BAT
// must not take over the next archive's run. The user's own tools, older
// than the run, are found where they always were.
#pragma once
#include "common/short_string.h"

// Marks the start of the run (QX's main program calls it first); without it
// nothing counts as brought.
void BeginRun();

// Records a directory that an unpacker of this run writes into (the current
// directory a handler runs in, its target directory).
void AddRunTarget(const ShortString& dir);

// True when the file lies in or below a directory recorded so far and
// appeared there after the run began unpacking (the first target).
bool BroughtByRun(const ShortString& file);

// For a line the command interpreter will search for: true when its search
// of the program word (as given, or with .COM, .EXE, .BAT, .BTM; a plain
// name in the current directory first, then along PATH) would reach a
// program brought by this run, or for a plain name one in the current
// directory that PATH does not name (".").
bool InterpreterWouldReachRefused(const ShortString& programWord);
