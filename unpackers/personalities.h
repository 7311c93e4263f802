// The table of personalities: the DOS unpacker names the stand-in answers
// to, each with its command-line family, its reader and its exit codes.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "unpackers/engine/backend.h"
#include "unpackers/engine/engine.h"
#include "unpackers/lines/lines.h"

namespace unpack {

// Exit code per outcome, in the order of Outcome (kUsage ... kOk).
struct ExitCodes {
  std::uint8_t usage, noArchive, badArchive, badPassword, checkFailed, writeFailed, noMatch, skipped;
};

struct Personality {
  const char* name;  // program base name, upper case
  LineParser parse;
  std::unique_ptr<Backend> (*makeBackend)();
  ArchiveKind kind;
  ExitCodes codes;
};

// Every personality, in table order: the one list of names the stand-in
// answers to, from which the installation and the tests take theirs.
std::span<const Personality> Personalities();
// The host file the installation links for a personality: its name in lower
// case (a host file `unzip` is seen by DOS as UNZIP.EXE).
std::string LinkName(const Personality& p);
// The personality of a program name (its base name, any case, with or
// without extension); nullptr if none.
const Personality* FindPersonality(const std::string& programName);
// The names of every personality, blank-separated (for the usage text).
std::string PersonalityNames();

std::uint8_t ExitCodeOf(const Personality& p, Outcome outcome);

}  // namespace unpack
