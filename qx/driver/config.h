// The tool-name table: 84 archive families (83 of the original table and
// the family added for a type it only reported) x 3 unpacker program names, with
// built-in defaults that QX.CFG in the program's directory overrides.
#pragma once
#include "common/short_string.h"

constexpr int kToolFamilies = 84;
constexpr int kToolSlots = 3;

void LoadConfig();
// Entry 1-3 of family 1-84 (numbered in table order).
const ShortString& ToolName(int family, int slot);

// The key prefix of family 1-84 ("ZIP" for the keys ZIPU1..ZIPU3).
const char* ToolKeyPrefix(int family);
// Puts the built-in defaults back (the state before LoadConfig).
void ResetToolNames();
// Applies one line of QX.CFG to the table (LoadConfig's per-line step).
void ApplyConfigLine(const ShortString& line);
