// The master environment: the root command interpreter's environment block,
// edited in place. Entries "NAME=value" each end in a zero byte, the sequence
// ends in a further zero byte, and the rest of the block is free.
#pragma once
#include <cstdint>
#include "common/short_string.h"

struct MasterEnv {
  std::uint8_t* block = nullptr;  // nullptr until LocateMasterEnv found one
  std::uint16_t size = 0;         // bytes
};

extern MasterEnv masterEnv;

// Finds the session's master environment block.
void LocateMasterEnv();
// Offset of the zero byte that ends the entry sequence.
int EnvUsed();
// Free bytes: size - EnvUsed - 1; 0 without an environment.
int EnvFree();
// Offset of the entry for name (whole name only), or -1.
int FindEnvVar(const ShortString& name);
// The value of name, at most 255 bytes; empty when absent.
ShortString GetMasterVar(const ShortString& name);
// Stores name=value at the end of the block (an empty value removes the
// variable); false without room, and then nothing changes.
bool SetMasterVar(const ShortString& name, const ShortString& value);
// Publishes changes of the block to the session; false when they could not
// be written there.
bool CommitMasterEnv();
// False when changes would not reach the calling interpreter (its session
// could not be made, joined or written).
bool MasterEnvReachesParent();
