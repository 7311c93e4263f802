// The DOS (8.3) view of a host directory: every host entry gets a DOS name,
// its own when it is a valid 8.3 name in code page 437, else an alias derived
// from the name (LON~K2F7.ZIP, see aliases.h). Listings are cached per
// directory and re-read when the directory changes on the host; an entry
// keeps its DOS name for as long as the program runs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "dos/types.h"

namespace dos {

struct HostEntry {
  std::string host;       // host name (bytes as stored, usually UTF-8)
  std::string dos;        // DOS name, upper case CP437 ("README.TXT", "UNZIP.EXE")
  std::string hostUpper;  // host name in CP437, upper case; empty if not representable
  bool isDir = false;
  bool isRegular = false;  // a regular file (after links), as the listing saw it
  bool removed = false;    // deleted by the layer since the directory was read
};

struct DirListing {
  // Sorted by host name as read; entries the layer made since then follow in
  // the order they were made, entries it deleted stay as removed ones.
  std::vector<HostEntry> entries;
  // Indexes: each host name, and the first entry (in host order) of each
  // upper-case host name and of each DOS name, so that FindEntry does not
  // scan large directories.
  std::unordered_map<std::string, std::size_t> byHost;
  std::unordered_map<std::string, std::size_t> byHostUpper;
  std::unordered_map<std::string, std::size_t> byDos;
  bool hasCaseTwins = false;  // two host names differ only in case
};

// Listing of a host directory; nullptr if it is not a readable directory
// (errnoOut tells why).
std::shared_ptr<const DirListing> ListHostDir(const std::string& hostDir, int* errnoOut = nullptr);
// The entry host of hostDir with its DOS name, as the directory's listing
// gives it. For a directory not read yet, the directory's names alone
// decide where no other entry could claim the name; only where one could
// is the directory read whole (a large folder on the way to a program
// costs one pass over its names). False when the entry is not there.
bool HostEntryNamed(const std::string& hostDir, const std::string& host, HostEntry& out);
// The entry of hostDir that such a lookup gave the DOS name component, for
// a directory not read whole; false when there is none (a whole reading
// must tell).
bool PinnedEntryOfDosName(const std::string& hostDir, std::string_view component, HostEntry& out);
// The cached listing of a directory as it stands, without asking the host
// whether it changed; nullptr when none is cached. A name found there must
// still be checked (ConfirmedHostEntry, or the host call that uses it).
std::shared_ptr<const DirListing> CachedHostDir(const std::string& hostDir);
// A directory search has just seen the host entry hostPath (it stat()ed
// it): a lookup of that entry right after needs no check of its own.
void NoteConfirmedHostEntry(const std::string& hostPath);
bool IsConfirmedHostEntry(const std::string& hostPath);
// A count that moves whenever a name could resolve otherwise than before:
// a listing read or changed, remembered directory paths forgotten. An
// answer kept from an earlier resolution holds while it stands still.
std::uint64_t NameViewGeneration();
void NoteNameViewChanged();
// Has the directory read again at its next use (its entries keep their DOS
// names while the program runs).
void ForgetHostDir(const std::string& hostDir);
// Forgets every listing: the next readings assign DOS names afresh, as a
// newly started program does.
void ResetHostDirCache();
// The layer made or deleted one entry of a directory: the cached listing
// follows (or is marked for reading again). Saves re-reading a directory
// after every file made in it.
void NoteHostEntryAdded(const std::string& hostDir, const std::string& hostName, bool isDir);
void NoteHostEntryRemoved(const std::string& hostDir, const std::string& hostName);

// Finds a DOS name component in a listing: through the DOS name (own name or
// alias), then the exact host spelling, then the host name in any case. A
// name longer than 8.3 finds only its own long name, never another entry
// through its first 8 and 3 characters, except with cutLongNames (a drive
// without long names, where DOS cuts every name). nullptr if absent.
const HostEntry* FindEntry(const DirListing& listing, std::string_view component, bool cutLongNames = false);

// Makes the entry hostName of hostDir show under dosName (a valid 8.3 name
// another program knows it by); an entry that held dosName takes the
// entry's former name. Nothing happens when hostName is absent.
void AdoptDosName(const std::string& hostDir, const std::string& hostName, const std::string& dosName);

// True for a valid upper-case 8.3 name ("NAME.EXT", no wildcards).
bool IsValidShortName(std::string_view name);
// True for a byte allowed in an 8.3 name (upper-case form).
bool IsShortNameChar(u8 c);
// DOS name of a new entry made through the short-name services: each part
// cut to 8.3, upper case (or in the case given). Empty when the component
// holds a character DOS does not allow in names.
std::string ShortFormOfNewName(std::string_view component, bool keepCase = false);
// Host name for a new entry: lower case when the name has no lower-case
// letter, converted to UTF-8.
std::string HostNameForNew(std::string_view dosComponent);

// dir and name with one "/" between them (none added after a "/").
std::string JoinHost(const std::string& dir, const std::string& name);

}  // namespace dos
