// RAR archives built byte by byte (no Debian tool writes RAR): the 1.5-4
// block format with stored members, enough to read, list, test and damage.
#pragma once
#include <cstdint>
#include <map>
#include <string>

// Members in name order; "/" in a name is stored as "\" (as DOS RAR does).
// Every member gets the DOS date and time given.
std::string StoredRar(const std::map<std::string, std::string>& files, std::uint16_t dosDate = 0x2821,
                      std::uint16_t dosTime = 0x6000);
