// Our own decoders of the ZIP methods libarchive has none for: Shrink (1),
// Reduce (2 to 5), Implode (6) and Deflate64 (9), and plain Deflate (8),
// which shares Deflate64's decoder. Each reads a member's packed bytes from
// a ByteSource and hands exactly its declared size of bytes to a sink (the
// caller checks the CRC); none ever makes more than the declared size, and
// damaged data ends in kBadData with the reason, never a crash.
#pragma once
#include <cstdint>

#include "unpackers/engine/backend.h"
#include "unpackers/zipmethods/bit_input.h"

namespace unpack::zipmethods {

enum class Decoded {
  kOk,          // the declared size was made
  kBadData,     // the packed data breaks the method's rules
  kCutShort,    // the packed data ended before the declared size was made
  kSinkFailed,  // the sink refused the bytes
};

struct Result {
  Decoded status = Decoded::kOk;
  const char* why = "";  // a short reason for messages
};

// General-purpose flag bits that change how a method decodes.
constexpr std::uint16_t kFlagImplode8K = 0x0002;        // 8 KB window (else 4 KB)
constexpr std::uint16_t kFlagImplodeLiterals = 0x0004;  // three trees: a literal tree too

Result Unshrink(ByteSource& in, std::uint64_t size, DataSink& out);
// factor 1..4 (methods 2..5).
Result Unreduce(ByteSource& in, std::uint64_t size, int factor, DataSink& out);
Result Explode(ByteSource& in, std::uint64_t size, std::uint16_t flags, DataSink& out);
// deflate64 false: plain Deflate (32 KB window, length 258).
Result Inflate(ByteSource& in, std::uint64_t size, bool deflate64, DataSink& out);

// True for the methods above that libarchive does not read.
bool IsOurMethod(std::uint16_t method);
// Decodes a member of one of our methods.
Result DecodeMethod(std::uint16_t method, std::uint16_t flags, ByteSource& in, std::uint64_t size, DataSink& out);

}  // namespace unpack::zipmethods
