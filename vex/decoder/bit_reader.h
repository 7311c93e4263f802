// Bit reader of the VEX decoder.
//
// Format notes: the compressed stream is read as little-endian 32-bit words;
// within a word bits are taken from the most significant down, so the
// stream's first bit is bit 7 of its fourth byte. Code always holds the next
// 32 bits. The file decoder refills words 2-4095 from the archive when word
// 4094 is reached (words 4094 and 4095 move to the front); a comment is never
// refilled and wraps from word 4093 back to 0.
#pragma once
#include <cstdint>
#include <cstring>

namespace vex {

constexpr int kBitWords = 4096;

// Where compressed bytes come from: a file's data as the archive reader
// delivers it (deciphered, across volumes), or bytes in memory. Read gives
// up to count bytes and returns how many; fewer only at the end of the data.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
};

struct BitReader {
  std::uint32_t Words[kBitWords + 1];  // one spare word keeps Code's look-ahead in bounds
  std::uint32_t WordPos = 0;
  std::uint32_t BitPos = 0;
  std::uint32_t Code = 0;
  bool IsComment = false;
  // Input bookkeeping of the file decoder: after a short read, EndWord is the
  // first word that holds no data; Overrun is set once reading passed it.
  bool Exhausted = false;
  std::uint32_t EndWord = kBitWords;
  bool Overrun = false;
  // Counts Fill and Refill calls: a copy of Words made by a faster reader is
  // stale once it changes.
  std::uint32_t Generation = 0;
  // Fill and Refill read from here (nothing when it is null).
  ByteSource* Source = nullptr;

  std::uint32_t Peek(int n) const { return Code >> (32 - n); }

  void Recompute() {
    Code = BitPos == 0 ? Words[WordPos] : (Words[WordPos] << BitPos) | (Words[WordPos + 1] >> (32 - BitPos));
  }

  void Skip(std::uint32_t n) {
    BitPos += n;
    WordPos += BitPos >> 5;
    BitPos &= 31;
    if (IsComment) {
      if (WordPos >= 4093) WordPos = 0;
    } else if (WordPos >= 4094) {
      Refill();
    }
    Recompute();
  }

  std::uint32_t Read(int n) {
    if (n == 0) return 0;
    std::uint32_t v = Peek(n);
    Skip(n);
    return v;
  }

  // Loads the buffer from bytes (little-endian words); returns nothing.
  void LoadWords(int firstWord, const std::uint8_t* bytes, std::uint32_t count);
  // Fills the whole buffer from Source (start of a file).
  void Fill();
  void Refill();
};

}  // namespace vex
