// MS Compress: one file packed by COMPRESS.EXE, in the SZDD form (also its
// QBasic variant) or the KWAJ form (stored, XOR, LZSS, LZ+Huffman, MSZIP),
// decoded by libmspack through the DOS stream. The formats carry no CRC:
// the unpacked length is checked where the header gives it.
//
// The member's name is the one EXPAND -R restores: KWAJ's stored name where
// the header has one, else the archive's name with the last letter of its
// extension taken from the SZDD header ("SETUP.EX_" -> "SETUP.EXE"), or
// with a trailing "_" dropped when the header does not keep that letter.
#pragma once
#include <memory>
#include <string>

#include "unpackers/engine/backend.h"

namespace unpack {

std::unique_ptr<Backend> MakeMsCompressBackend();

// archive's name part with its last extension letter restored (0: none kept).
std::string RestoredName(const std::string& dosArchive, char missing);

}  // namespace unpack
