// ZOO archives made by a small writer for the tests (no ZOO writer exists
// here): the archive header, directory entries of type 1 or 2 chained by
// offsets and closed by an entry whose next is 0, comments, deleted
// entries and generations; data stored, in ZOO's LZW (an encoder written
// for the tests) or as a -lh5- stream taken from an archive lha made.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ZooMember {
  ZooMember(std::string shortName, std::string bytes, int how = 1, std::string packedBytes = "")
      : name(std::move(shortName)), data(std::move(bytes)), method(how), packed(std::move(packedBytes)) {}
  std::string name;  // the short name of the fixed part
  std::string data;
  int method = 1;      // 0 stored, 1 LZW, 2 -lh5- (packed below), other: as given
  std::string packed;  // method 2 (or any other): the packed bytes
  std::string longName, dir;
  bool deleted = false;
  std::uint16_t version = 0;
  std::string comment;
  int type = 2;
  bool badCrc = false;
};

std::uint16_t ZooCrc16(const std::string& data);
std::string ZooLzw(const std::string& data);
std::string ZooArchive(const std::vector<ZooMember>& members, const std::string& archiveComment = "");
// The packed data of the first member of a level-0 LHA archive (lha a0).
std::string FirstLhaData(const std::string& lzh);
