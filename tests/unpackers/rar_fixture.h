// RAR archives built byte by byte (no Debian tool writes RAR): the 1.5-4
// block format and the RAR 5 format with stored members, enough to read,
// list, test and damage.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Members in name order; "/" in a name is stored as "\" (as DOS RAR does).
// Every member gets the DOS date and time given.
std::string StoredRar(const std::map<std::string, std::string>& files, std::uint16_t dosDate = 0x2821,
                      std::uint16_t dosTime = 0x6000);

// RAR 5 with stored members (UTF-8 names). archiveFlags go into the main
// header (1: a volume, 10h: locked); with splitLast the last member's data
// goes on in a next volume that is not there (the end header says so too).
std::string StoredRar5(const std::map<std::string, std::string>& files, std::uint64_t archiveFlags = 0,
                       bool splitLast = false);

// The RAR 5 signature and a main header with the given archive flags.
std::string Rar5Start(std::uint64_t archiveFlags = 0);

// RAR 1.5-4 members with a choice of flags: mainFlags for the main header
// (8: solid), fileFlags added to every file header (4: encrypted). A member
// with a unicode name stores name (the DOS form), a NUL and the Unicode
// form in RAR's high-byte packing (flag 200h).
struct Rar4Member {
  std::string name;
  std::string data;
  std::u16string unicode;
};
std::string StoredRar4(const std::vector<Rar4Member>& members, std::uint16_t mainFlags = 0,
                       std::uint16_t fileFlags = 0);
