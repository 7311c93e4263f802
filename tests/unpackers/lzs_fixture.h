// LHA archives built byte by byte: LArc-style level-0 headers with stored
// (-lz4-) members (no Debian tool writes the method), and a stored level-2
// member with extended headers of any kind.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// CRC-16 as LHA uses it (polynomial A001h, reflected, start 0).
std::uint16_t LhaCrc16(const std::string& bytes);

std::string StoredLzs(const std::map<std::string, std::string>& files, std::uint16_t dosDate = 0x2821,
                      std::uint16_t dosTime = 0x6000);

struct LhaExtra {
  std::uint8_t type;
  std::string data;
};
// One -lh0- member in a level-2 header (name first, then the extras), and
// the end mark.
std::string StoredLevel2(const std::string& name, const std::string& data, const std::vector<LhaExtra>& extras,
                         char os = '2');
