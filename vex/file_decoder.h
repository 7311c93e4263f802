// DEVEX's decoder for the files of the run: the dictionary memory reserved
// at start-up, compressed bytes from the current file's data (ReadData).
#pragma once
#include <cstdint>

#include "vex/decoder/decoder.h"

namespace vex {

// Prepares the decoder for the current file header (asks for the password
// of an encrypted file). Sets ErrorCode when the dictionary does not fit.
void StartFile();
// Delivers the next chunk of the file into buffer (null: CRC only); 0 when
// complete or on error.
std::uint32_t DecompressChunk(std::uint8_t* buffer, std::uint32_t size);
// CRC register of the current file's bytes delivered so far.
std::uint32_t FileCrc();
// Forgets that the dictionary was ever used (next file starts it afresh).
void ResetFirstFile();

}  // namespace vex
