// Decompressor of VEX file data (method 0 stored, method 1 LZ77 with Huffman
// coding) and of the comments in main and file headers.
#pragma once
#include <cstdint>

namespace vex {

constexpr int kChunkReserve = 259;     // longest match beyond Limit + 1
constexpr std::uint8_t kMethodStored = 0;
constexpr std::uint8_t kMethodLz = 1;

extern std::uint32_t FileCrc;
extern std::int32_t BytesLeft;

// Prepares the decoder for the current file header (asks for the password
// of an encrypted file). Sets ErrorCode when the dictionary does not fit.
void StartFile();
// Delivers the next chunk of the file into buffer; 0 when complete or on error.
std::uint32_t DecompressChunk(std::uint8_t* buffer, std::uint32_t size);
// Decodes a compressed comment of size bytes at text (in HeaderBuffer) in
// place; capacity bytes from text on may be written. The file decoder's
// state is left untouched.
void DecompressComment(std::uint8_t* text, std::uint32_t size, std::uint32_t capacity);
// Forgets that the dictionary was ever used (next file starts it afresh).
void ResetFirstFile();

}  // namespace vex
