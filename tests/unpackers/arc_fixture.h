// ARC-family archives built byte by byte, for the kinds no Debian tool
// writes: PAK (its mark in the first header) and ARC+ (an information
// record first). Members are stored (method 2) or run-length packed
// (method 3), which the host's readers decode.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ArcRecord {
  std::string name;         // at most 12 characters
  std::uint8_t method = 2;  // 2 stored, 3 packed (runs of one byte), 10 crushed (empty only), 20 information
  std::string data;         // the member's bytes (for 20: the record's own)
  std::string nameTail;     // bytes for the end of the 13-byte name field (PAK's mark)
};

// The CRC-16 ARC files carry (polynomial A001h).
std::uint16_t ArcCrc(const std::string& data);
std::string BuildArc(const std::vector<ArcRecord>& records, std::uint16_t dosDate = 0x2821,
                     std::uint16_t dosTime = 0x6000);

// A PAK archive as QX knows one: an empty crushed member with PAK's mark
// first, then the members given, stored.
std::string PakArchive(const std::vector<std::pair<std::string, std::string>>& members);
