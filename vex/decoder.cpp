// Decompressor: stored copy, the LZ77/Huffman chunk decoder and the comment
// decoder.
//
// Format notes (method 1): the stream is a sequence of blocks; each block
// begins with the main table (symbols 0-282), the length table (0-255) and a
// 15-bit count of main symbols. Main symbols 0-255 are literals, 256-259
// reuse one of the four recent distances, 260-282 send a new distance with
// 0-21 extra bits. Every match is followed by a length symbol added to a
// base of 2, 3 or 4. There is no end marker: the file's size ends decoding.
#include "vex/decoder.h"

#include <cstring>

#include "vex/bit_reader.h"
#include "vex/console.h"
#include "vex/crc.h"
#include "vex/decrypt.h"
#include "vex/dictionary.h"
#include "vex/huffman.h"
#include "vex/messages.h"
#include "vex/reader.h"

namespace vex {

std::uint32_t FileCrc = 0xFFFFFFFFu;
std::int32_t BytesLeft = 0;

namespace {

BitReader FileInput;
CodeTable MainCode;
CodeTable LengthCode;
std::uint32_t RecentDistances[4];
std::uint32_t NewestIndex = 0;
std::uint16_t BlockSymbolsLeft = 0;  // a count of 0 means 65536 symbols
std::uint32_t Produced = 0;
std::uint32_t Limit = 0;
bool FirstFileDone = false;

// Stores bytes into the ring as the stored method does, flushing every
// completed 16 KB page.
void AppendToDictionary(const std::uint8_t* bytes, std::uint32_t count) {
  while (count > 0) {
    if (PageFill >= kPageSize) PageFlush();
    std::uint32_t step = count;
    if (step > RingSize - DictPos) step = RingSize - DictPos;
    if (step > kPageSize - PageFill) step = kPageSize - PageFill;
    std::memcpy(Ring + DictPos, bytes, step);
    DictPos = (DictPos + step) & RingMask;
    PageFill += step;
    bytes += step;
    count -= step;
  }
  if (PageFill >= kPageSize) PageFlush();
}

// Method 0: the packed data is the file.
std::uint32_t StoredCopy(std::uint8_t* buffer, std::uint32_t size) {
  std::uint32_t budget = (size - 8 + 7) & ~7u;
  std::uint32_t done = 0;
  std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(FileInput.Words);
  for (;;) {
    std::uint32_t n = budget < 4096 ? budget : 4096;
    if (BytesLeft <= 0) n = 0;
    else if (static_cast<std::uint32_t>(BytesLeft) < n) n = static_cast<std::uint32_t>(BytesLeft);
    std::uint32_t r = n ? ReadData(bytes, n) : 0;
    if (r == 0) break;
    std::memcpy(buffer + done, bytes, r);
    done += r;
    budget -= r;
    BytesLeft -= static_cast<std::int32_t>(r);
  }
  AppendToDictionary(buffer, done);
  return done;
}

inline void PutByte(std::uint32_t b) {
  Ring[DictPos] = static_cast<std::uint8_t>(b);
  DictPos = (DictPos + 1) & RingMask;
  ++PageFill;
  ++Produced;
}

// Copies length bytes from distance back; source and destination may overlap.
inline void CopyMatch(std::uint32_t distance, std::uint32_t length) {
  if (distance >= RingSize) {
    FarCopy(distance, length);
  } else {
    std::uint32_t src = (DictPos - distance) & RingMask;
    std::uint32_t dst = DictPos;
    if (src + kChunkReserve < RingSize && dst + kChunkReserve < RingSize) {
      std::uint8_t* d = Ring + dst;
      const std::uint8_t* s = Ring + src;
      std::uint32_t n = length;
      if (distance >= 8) {
        for (; n >= 8; n -= 8, d += 8, s += 8) std::memcpy(d, s, 8);
      } else if (distance == 1) {
        std::memset(d, *s, n);
        n = 0;
      }
      while (n--) *d++ = *s++;
    } else {
      for (std::uint32_t k = 0; k < length; ++k) {
        Ring[dst] = Ring[src];
        src = (src + 1) & RingMask;
        dst = (dst + 1) & RingMask;
      }
    }
    DictPos = (DictPos + length) & RingMask;
  }
  PageFill += length;
  Produced += length;
}

// 256-259: one of the four recent distances moves to the newest place.
std::uint32_t ReuseDistance(std::uint32_t k) {
  std::uint32_t dist = RecentDistances[(NewestIndex - k) & 3];
  for (std::uint32_t j = k; j >= 1; --j)
    RecentDistances[(NewestIndex - j) & 3] = RecentDistances[(NewestIndex - j + 1) & 3];
  RecentDistances[NewestIndex] = dist;
  return dist;
}

// 260-282: d = 0 or 1 is the distance itself, else 2^(d-1) + (d-1) bits.
std::uint32_t NewDistance(std::uint32_t d) {
  std::uint32_t dist = d <= 1 ? d : (1u << (d - 1)) + FileInput.Read(static_cast<int>(d - 1));
  NewestIndex = (NewestIndex + 1) & 3;
  RecentDistances[NewestIndex] = dist;
  return dist;
}

void DecodeSymbols() {
  BitReader& in = FileInput;
  while (Produced < Limit) {
    if (in.Overrun) return;
    if (BlockSymbolsLeft == 0) {
      if (!ReadTable(in, MainCode, 282) || !ReadTable(in, LengthCode, 255)) {
        Produced = Limit;  // invalid table: the chunk ends here
        return;
      }
      BlockSymbolsLeft = static_cast<std::uint16_t>(in.Read(15));
    }
    if (PageFill >= kPageSize) PageFlush();
    std::uint32_t s = MainCode.Entries[in.Peek(kTableBits)];
    in.Skip(MainCode.Lengths[s]);
    --BlockSymbolsLeft;
    if (s <= 255) {
      PutByte(s);
      continue;
    }
    std::uint32_t dist;
    std::uint32_t base;
    if (s <= 259) {
      std::uint32_t k = s - 256;
      dist = ReuseDistance(k);
      base = k <= 1 ? 2 : 3;
    } else {
      dist = NewDistance(s - 260);
      base = dist <= 255 ? 2 : dist <= 8191 ? 3 : 4;
    }
    std::uint32_t l = LengthCode.Entries[in.Peek(kTableBits)];
    in.Skip(LengthCode.Lengths[l]);
    CopyMatch(dist + 1, l + base);
  }
}

// Method 1: decodes at least Limit bytes (one match may go 258 further).
std::uint32_t LzChunk(std::uint8_t* buffer, std::uint32_t size) {
  std::uint32_t start = DictPos;
  Produced = 0;
  Limit = size - kChunkReserve;
  if (BytesLeft <= 0) return 0;
  if (static_cast<std::uint32_t>(BytesLeft) < Limit) Limit = static_cast<std::uint32_t>(BytesLeft);
  if (Limit == 0) return 0;
  DecodeSymbols();
  for (std::uint32_t done = 0; done < Produced;) {
    std::uint32_t piece = Produced - done;
    if (piece > RingSize - start) piece = RingSize - start;
    std::memcpy(buffer + done, Ring + start, piece);
    done += piece;
    start = (start + piece) & RingMask;
  }
  BytesLeft -= static_cast<std::int32_t>(Produced);
  // Input used up long ago: the rest of the file cannot be decoded.
  if (FileInput.Overrun) BytesLeft = 0;
  return Produced;
}

}  // namespace

void ResetFirstFile() { FirstFileDone = false; }

void StartFile() {
  StartDecryption();
  FileCrc = 0xFFFFFFFFu;
  BytesLeft = static_cast<std::int32_t>(HeaderLong(kOffSize));
  if (HeaderBuffer[kOffMethod] == kMethodLz) {
    int bits = (HeaderWord(kOffParameter) & 15) + 10;
    if (bits > DictBits) {
      Write(kMsgDictionaryTooLarge);
      ErrorCode = kExitNoMemory;
      return;
    }
    FileInput.Fill();
    BlockSymbolsLeft = 0;
  }
  if (!Solid || !FirstFileDone) ResetDictionary();
  FirstFileDone = true;
  for (auto& d : RecentDistances) d = 0;
  NewestIndex = 0;
}

std::uint32_t DecompressChunk(std::uint8_t* buffer, std::uint32_t size) {
  std::uint32_t result = 0;
  switch (HeaderBuffer[kOffMethod]) {
    case kMethodStored:
      result = StoredCopy(buffer, size);
      break;
    case kMethodLz:
      result = LzChunk(buffer, size);
      break;
    default:
      Write(kMsgUnknownMethod);
      ErrorCode = kExitFatal;
      return 0;
  }
  FileCrc = CrcUpdate(FileCrc, buffer, result);
  return result;
}

// Comment scheme: one main table, then literals and copies of 2-28 bytes
// from the position that last followed the same sum of the two previous
// bytes (a 511-entry context table). Decoded with its own bit reader and
// table, so a comment met while a file is being decoded (the main comment of
// the next volume) does not disturb that file.
void DecompressComment(std::uint8_t* text, std::uint32_t size, std::uint32_t capacity) {
  static BitReader in;
  static CodeTable table;
  static std::uint16_t context[511];
  if (capacity == 0) return;
  std::memset(context, 0, sizeof context);
  if (size == 0) {
    text[0] = 0;
    return;
  }
  std::memset(in.Words, 0, sizeof in.Words);
  if (ErrorCode == 0) in.LoadWords(0, text, size < 16384 ? size : 16384);
  in.IsComment = true;
  in.WordPos = 0;
  in.BitPos = 0;
  in.Recompute();
  std::uint32_t outLen = in.Read(15);
  if (outLen >= capacity) outLen = capacity - 1;
  if (ReadTable(in, table, 282)) {
    std::uint32_t pos = 0;
    std::uint32_t src = 0;
    while (pos < outLen) {
      if (pos > 1) {
        std::uint32_t h = text[pos - 1] + text[pos - 2];
        src = context[h];
        context[h] = static_cast<std::uint16_t>(pos);
      }
      std::uint32_t s = table.Entries[in.Peek(kTableBits)];
      in.Skip(table.Lengths[s]);
      if (s <= 255) {
        text[pos++] = static_cast<std::uint8_t>(s);
      } else {
        // The copy ends at the cut: nothing is written past the text.
        std::uint32_t n = s - 254;
        if (n > outLen - pos) n = outLen - pos;
        for (std::uint32_t k = 0; k < n; ++k) text[pos + k] = text[src + k];
        pos += n;
      }
    }
  }
  text[outLen] = 0;
}

}  // namespace vex
