// The built-in defaults of the tool-name table.
#pragma once
#include "qx/dispatch/tool_names.h"

struct ToolFamilyDefaults {
  const char* keyPrefix;  // the keys are the prefix followed by U1, U2, U3
  const char* names[kToolSlots];
};

extern const ToolFamilyDefaults kToolDefaults[kToolFamilies];
