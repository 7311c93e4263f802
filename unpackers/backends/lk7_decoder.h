// LHark's -lk7- method (stored as "-lh7-" in a level-1 header with the OS
// byte " "), which lhasa's library of Debian does not decode: the block
// layout of -lh5- to -lh7- (code-length code, literal/length code, position
// code, each a canonical Huffman code), with a 6-bit count of position
// codes, and lengths and distances coded as in deflate: a length code
// (literal/length symbol 256 + n) with its extra bits, then a distance code
// with its extra bits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace unpack {

// Where the packed bytes come from: fills buf, returns the count (0 at the end).
using PackedSource = std::function<std::size_t(std::uint8_t* buf, std::size_t size)>;
// Where the unpacked bytes go; false stops the decoding.
using UnpackedSink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

enum class Lk7Result { kOk, kDamaged, kSinkFailed };

// Decodes exactly length bytes.
Lk7Result DecodeLk7(const PackedSource& in, std::uint64_t length, const UnpackedSink& out);

}  // namespace unpack
