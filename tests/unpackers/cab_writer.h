// Cabinets written byte by byte for the tests, from the cabinet file layout:
// the header (set ID, index, previous and next cabinet and disk names), the
// folder and file entries, data blocks of at most 32 KB with their
// checksums; no reserved areas. Folders are stored, MSZIP (one raw deflate
// stream per block after "CK", the block before as its dictionary), LZX
// made of uncompressed LZX blocks only, or Quantum of literals only. A set spreads the folders' blocks
// over several cabinets: a folder goes on in the next cabinet through a
// block split in two, and a file whose bytes lie in more than one cabinet
// is entered in each of them as continued from the previous, to the next,
// or both. A folder continued from the cabinet before ends with the files
// continued from there (the writer refuses sets where it does not).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CabMember {
  std::string name;  // stored name, "\" between components
  std::string data;
  std::uint16_t date = (26 << 9) | (3 << 5) | 14;  // 2006-03-14
  std::uint16_t time = (10 << 11) | (20 << 5) | 15;
  std::uint16_t attribs = 0x20;
};

// Quantum: literals only, in one block, and only so many that the
// decoder's models never rescale (a few hundred bytes; more is refused).
enum class CabMethod { kStored, kMszip, kLzx, kQuantum };

struct CabFolder {
  CabMethod method = CabMethod::kMszip;
  unsigned lzxWindowBits = 16;  // LZX 15 to 21, Quantum 10 to 21: in the folder's compression type
  std::vector<CabMember> files;
};

struct CabSetCabinet {
  std::string name;          // this cabinet's file name, given to its neighbours
  std::string disk;          // the disk it came on, given to its neighbours
  unsigned blocks = 0;       // data blocks that begin in it, counted over all
                             // folders (the last of them split when its folder
                             // goes on); the last cabinet takes what is left
  bool badChecksum = false;  // its first data block fails the checksum
};

// The checksum of a data block over its bytes (seed 0) and then over its
// two size fields, as the layout defines it.
std::uint32_t CabChecksum(const unsigned char* data, std::size_t size, std::uint32_t seed);
// Cabinets of a set, in order, with the bytes of each.
std::vector<std::string> CabSet(const std::vector<CabFolder>& folders, const std::vector<CabSetCabinet>& cabinets,
                                std::uint16_t setId = 0x1234);
// One cabinet alone.
std::string Cabinet(const std::vector<CabFolder>& folders);
