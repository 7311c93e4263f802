// A small VEX reader and decoder for the writer's tests, written from the
// format description on its own (it shares no code with the writer), so a
// fault in the writer's tables, bit order or headers cannot cancel out.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reference {

using Bytes = std::vector<std::uint8_t>;

struct File {
  std::string name;
  Bytes data;
  std::uint16_t firstFlags = 0;  // flags of the first part
  std::uint16_t lastFlags = 0;   // flags of the last part
  std::uint32_t attributes = 0;
  std::uint16_t time = 0, date = 0;
  std::uint8_t method = 0;
  std::uint16_t parameter = 0;
  std::uint32_t size = 0;
  std::uint32_t storedCrc = 0;
  std::uint32_t crc = 0;  // register over the decoded bytes
  std::uint32_t packedTotal = 0;
  int parts = 0;
  std::optional<std::string> comment;
};

struct Archive {
  bool found = false;                // a main header was found
  std::size_t mainHeaderOffset = 0;  // in the first volume
  std::uint16_t mainFlags = 0;
  std::vector<int> volumeNumbers;  // from each volume's main header
  std::uint32_t created = 0;
  std::string authenticity;
  std::optional<std::string> comment;
  std::vector<File> files;
  int brokenHeaders = 0;  // headers with a wrong CRC where a file header was expected
};

// Reads all files of the volumes (given in order), decoding their data with
// a dictionary ring of 2^ringBits bytes (a match reaching further back than
// the ring reads stale bytes, as it would in a reader with that memory).
Archive Read(const std::vector<Bytes>& volumes, const std::string& password = "", int ringBits = 22);

// Decodes a compressed comment the way the reader does, with capacity the
// room for the text (the text is cut to capacity - 1).
std::string DecodeComment(const std::uint8_t* data, std::size_t size, std::size_t capacity = 65536);

// The reader's register over bytes: reflected CRC-32, start FFFFFFFFh, no
// final complement.
std::uint32_t CrcRegister(const std::uint8_t* data, std::size_t size);

}  // namespace reference
