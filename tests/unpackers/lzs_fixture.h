// LArc-style LHA archives built byte by byte (no Debian tool writes the
// -lz4- method): level-0 headers with stored (-lz4-) members.
#pragma once
#include <cstdint>
#include <map>
#include <string>

std::string StoredLzs(const std::map<std::string, std::string>& files, std::uint16_t dosDate = 0x2821,
                      std::uint16_t dosTime = 0x6000);
