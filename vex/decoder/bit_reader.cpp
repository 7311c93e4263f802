#include "vex/decoder/bit_reader.h"

namespace vex {

void BitReader::LoadWords(int firstWord, const std::uint8_t* bytes, std::uint32_t count) {
  std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(Words + firstWord);
  for (std::uint32_t i = 0; i < count; i += 4) {
    std::uint32_t w = 0;
    for (int k = 0; k < 4 && i + k < count; ++k) w |= std::uint32_t(bytes[i + k]) << (8 * k);
    std::memcpy(dst + i, &w, 4);
  }
}

namespace {

// Bytes from the source into a word buffer; the words are then put into
// host order.
std::uint32_t ReadWords(ByteSource* source, std::uint32_t* words, std::uint32_t byteCount) {
  std::uint32_t got = source ? source->Read(words, byteCount) : 0;
  if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) {
    for (std::uint32_t i = 0; i < (got + 3) / 4; ++i) words[i] = __builtin_bswap32(words[i]);
  }
  return got;
}

}  // namespace

void BitReader::Fill() {
  ++Generation;
  std::memset(Words, 0, sizeof Words);
  IsComment = false;
  Overrun = false;
  std::uint32_t got = ReadWords(Source, Words, kBitWords * 4);
  Exhausted = got < kBitWords * 4;
  EndWord = Exhausted ? (got + 3) / 4 : kBitWords;
  WordPos = 0;
  BitPos = 0;
  Recompute();
}

void BitReader::Refill() {
  ++Generation;
  Words[0] = Words[4094];
  Words[1] = Words[4095];
  WordPos -= 4094;
  if (Exhausted) {
    // Nothing more comes: the buffer keeps its old contents. Once the reader
    // has gone a whole buffer past the data, the stream is over.
    if (EndWord == 0) Overrun = true;
    EndWord = EndWord > 4094 ? EndWord - 4094 : 0;
    return;
  }
  std::uint32_t got = ReadWords(Source, Words + 2, (kBitWords - 2) * 4);
  if (got < (kBitWords - 2) * 4) {
    Exhausted = true;
    EndWord = 2 + (got + 3) / 4;
  }
}

}  // namespace vex
