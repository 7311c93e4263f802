// Redirection: a pass that takes "<name", ">name" and ">>name" out of a
// command and points the standard handles at those files while it runs.
#pragma once
#include <string>
#include "dos/types.h"

struct Redirections {
  std::string input;  // "" = not redirected
  std::string output;
  bool append = false;  // ">>"
};

// Removes every redirection from line and records it (the last of each kind
// wins, as in DOS). False for an operator without a file name.
bool TakeRedirections(std::string& line, Redirections& r);

// The standard handles as they were before ApplyRedirections.
struct SavedHandles {
  int saved[2] = {-1, -1};  // duplicates of handles 0 and 1, -1 = untouched
};

// Opens the files and forces them onto handles 0 and 1. On failure nothing
// stays redirected; the message has been shown; returns false.
bool ApplyRedirections(const Redirections& r, SavedHandles& saved);
void RestoreRedirections(SavedHandles& saved);

// Points handle `target` at handle `source` (saving the old one in saved).
bool RedirectHandle(dos::u16 source, dos::u16 target, SavedHandles& saved);
