// The tool-name table: 86 archive families (83 of the original table and
// three added for types it only reported) x 3 unpacker program names, with
// built-in defaults that QX.CFG in the program's directory overrides.
#pragma once
#include "common/short_string.h"

constexpr int kToolFamilies = 86;
constexpr int kToolSlots = 3;

void LoadConfig();
// Entry 1-3 of family 1-86 (numbered in table order).
const ShortString& ToolName(int family, int slot);

// The key prefix of family 1-86 ("ZIP" for the keys ZIPU1..ZIPU3).
const char* ToolKeyPrefix(int family);
// Puts the built-in defaults back (the state before LoadConfig).
void ResetToolNames();
// Applies one line of QX.CFG to the table (LoadConfig's per-line step).
void ApplyConfigLine(const ShortString& line);
