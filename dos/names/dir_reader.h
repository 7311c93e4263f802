// Reading a host directory into its DOS view (internal to the layer): every
// entry's DOS name, its own or a generated alias, decided in one place.
#pragma once
#include <memory>
#include <string>
#include "dos/names/names.h"

namespace dos {

// Reads hostDir and assigns the DOS names; nullptr (errnoOut set) when it
// cannot be read. Entries that previous (an earlier reading) knew keep their
// DOS names; the others get theirs in host-name order.
std::shared_ptr<DirListing> ReadHostDir(const std::string& hostDir, int* errnoOut,
                                        const DirListing* previous = nullptr);
// The DOS name the entry host of hostDir gets in a reading of the whole
// directory without earlier names (pinned: entries that hold theirs
// already, or nullptr), decided from the names alone: out is the entry with
// that name when no other name of the directory could claim it before the
// entry or beside it. False when that is not certain (then only a whole
// reading tells) or the entry is not there.
bool QuickDosName(const std::string& hostDir, const std::string& host, const DirListing* pinned, HostEntry& out);
// Upper-case CP437 form of a host name, or empty if it has no such form.
std::string HostNameUpper437(const std::string& host);
// The alias of an entry at level (see AliasOf), from its upper-case form
// when it has one.
std::string AliasFor(const HostEntry& e, int level, bool exeView);
// The NAME.EXE view of an extensionless executable; empty when the name
// has no such form.
std::string ExeViewName(const HostEntry& e);
// True for a regular file with an execute permission bit.
bool IsExecutableFile(const std::string& dir, const std::string& name);

}  // namespace dos
