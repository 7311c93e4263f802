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

// Copies 2 to 259 bytes between ranges that do not overlap, with a few
// overlapping fixed-size moves instead of a loop.
inline void CopyApart(std::uint8_t* d, const std::uint8_t* s, std::uint32_t n) {
  if (n >= 8) {
    if (n <= 16) {
      std::uint64_t a, b;
      std::memcpy(&a, s, 8);
      std::memcpy(&b, s + n - 8, 8);
      std::memcpy(d, &a, 8);
      std::memcpy(d + n - 8, &b, 8);
    } else if (n <= 32) {
      std::uint8_t a[16], b[16];
      std::memcpy(a, s, 16);
      std::memcpy(b, s + n - 16, 16);
      std::memcpy(d, a, 16);
      std::memcpy(d + n - 16, b, 16);
    } else {
      std::memcpy(d, s, n);
    }
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else {
    std::uint16_t a;
    std::memcpy(&a, s, 2);
    std::uint8_t last = s[n - 1];
    std::memcpy(d, &a, 2);
    d[n - 1] = last;
  }
}

constexpr std::uint32_t kOvercopy = 16;
constexpr std::uint32_t kCopyMargin = kChunkReserve + kOvercopy;

// The decoder's working state, copied into locals for the length of one
// chunk: the compiler can keep it in registers (byte stores into the ring
// could otherwise alias every global). Save() writes it back before any
// routine that uses the globals (tables, page flush, far copy, refill).
struct LzCursor {
  std::uint8_t* ring;
  std::uint32_t mask;
  std::uint32_t size;
  std::uint32_t pos;       // DictPos
  std::uint32_t produced;  // Produced
  std::uint32_t pageBase;  // PageFill - Produced: both grow together
  // Bit reader state: bitIndex = WordPos * 32 + BitPos; buf holds the next
  // avail (32 to 64) bits left-aligned, taken from words before nextWord.
  const std::uint32_t* words;
  std::uint32_t bitIndex;
  std::uint32_t nextWord;
  std::uint64_t buf;
  std::uint32_t avail;
  bool overrun;
  std::uint32_t stop = 0;  // the inner decoding loop ends here
  // With a far store, ring copies may write up to 15 bytes past the match
  // (see CopyMatch); farFrom is the distance from which copies come from
  // the far store.
  bool overcopy;
  std::uint32_t farFrom;

  void Load() {
    ring = Ring;
    mask = RingMask;
    size = RingSize;
    pos = DictPos;
    produced = Produced;
    pageBase = PageFill - Produced;
    words = FileInput.Words;
    overrun = FileInput.Overrun;
    overcopy = ExtendedMode();
    farFrom = overcopy ? RingSize - kOvercopy : RingSize;
    std::uint32_t wordPos = FileInput.WordPos;
    std::uint32_t bitPos = FileInput.BitPos;
    bitIndex = wordPos * 32 + bitPos;
    buf = ((std::uint64_t{words[wordPos]} << 32) | words[wordPos + 1]) << bitPos;
    avail = 64 - bitPos;
    nextWord = wordPos + 2;
  }
  void Save() const {
    DictPos = pos;
    PageFill = produced + pageBase;
    Produced = produced;
    FileInput.WordPos = bitIndex >> 5;
    FileInput.BitPos = bitIndex & 31;
    FileInput.Recompute();
  }

  std::uint32_t PageFillNow() const { return produced + pageBase; }
  // The next n bits (n at most 32), first bit most significant.
  std::uint32_t Peek(int n) const { return static_cast<std::uint32_t>(buf >> (64 - n)); }
  // Uses n bits (at most 31); at word 4094 the buffer is refilled.
  void Skip(std::uint32_t n) {
    bitIndex += n;
    if (bitIndex >= 4094 * 32) {
      Save();
      FileInput.Refill();
      Load();
      if (overrun) stop = 0;
      return;
    }
    buf <<= n;
    avail -= n;
    if (avail < 32) {
      buf |= std::uint64_t{words[nextWord++]} << (32 - avail);
      avail += 32;
    }
  }
  std::uint32_t Read(int n) {
    if (n == 0) return 0;
    std::uint32_t v = Peek(n);
    Skip(static_cast<std::uint32_t>(n));
    return v;
  }

  // A literal: one byte into the ring.
  void PutByte(std::uint32_t b) {
    ring[pos] = static_cast<std::uint8_t>(b);
    pos = (pos + 1) & mask;
    ++produced;
  }

  // Copies length bytes from distance back; source and destination may
  // overlap (distance < length repeats the last distance bytes).
  void CopyMatch(std::uint32_t distance, std::uint32_t length) {
    if (distance >= farFrom) {
      Save();
      FarCopy(distance, length);
      pos = DictPos;
    } else {
      std::uint32_t src = (pos - distance) & mask;
      if (src + kCopyMargin < size && pos + kCopyMargin < size) {
        // Neither end is near the ring's end: a forward block move.
        std::uint8_t* d = ring + pos;
        const std::uint8_t* s = ring + src;
        if (overcopy && distance >= kOvercopy) {
          // Sixteen bytes at a time, up to 15 past the match. Those ring
          // bytes are written again before anything reads them: only a
          // distance of RingSize - 15 or more could reach them first, and
          // such matches come from the far store, whose pages are taken
          // from the ring only when complete.
          for (std::uint32_t n = 0; n < length; n += kOvercopy) std::memcpy(d + n, s + n, kOvercopy);
        } else if (distance >= length) {
          CopyApart(d, s, length);  // source and destination do not overlap
        } else if (distance >= 8) {
          std::uint32_t n = 0;
          for (; n + 8 <= length; n += 8) std::memcpy(d + n, s + n, 8);
          std::memcpy(d + n, s + n, length - n);
        } else if (distance == 1) {
          std::memset(d, *s, length);
        } else {
          for (std::uint32_t n = 0; n < length; ++n) d[n] = s[n];
        }
      } else {
        std::uint32_t dst = pos;
        for (std::uint32_t k = 0; k < length; ++k) {
          ring[dst] = ring[src];
          src = (src + 1) & mask;
          dst = (dst + 1) & mask;
        }
      }
      pos = (pos + length) & mask;
    }
    produced += length;
  }
};

// 256-259: one of the four recent distances moves to the newest place; the
// newer ones move back by one.
std::uint32_t ReuseDistance(std::uint32_t k) {
  std::uint32_t dist = RecentDistances[(NewestIndex - k) & 3];
  for (std::uint32_t j = k; j >= 1; --j)
    RecentDistances[(NewestIndex - j) & 3] = RecentDistances[(NewestIndex - j + 1) & 3];
  RecentDistances[NewestIndex] = dist;
  return dist;
}

// 260-282: d = 0 or 1 is the distance value itself, else 2^(d-1) plus d-1
// extra bits. The value stored is one less than the copy distance.
std::uint32_t NewDistance(LzCursor& c, std::uint32_t d) {
  std::uint32_t dist = d <= 1 ? d : (1u << (d - 1)) + c.Read(static_cast<int>(d - 1));
  NewestIndex = (NewestIndex + 1) & 3;
  RecentDistances[NewestIndex] = dist;
  return dist;
}

// Each table entry with the bits its symbol takes: symbol in the low 16
// bits, code length above (one lookup per symbol).
std::uint32_t MainFast[kTableEntries];
std::uint32_t LengthFast[kTableEntries];

void MakeFastTable(const CodeTable& t, std::uint32_t* fast) {
  for (int i = 0; i < kTableEntries; ++i) fast[i] = t.Entries[i] | std::uint32_t{t.Lengths[t.Entries[i]]} << 16;
}

// Decodes symbols until Limit bytes have been produced (the last match may
// go up to 258 bytes further).
void DecodeSymbols() {
  LzCursor c;
  c.Load();
  const std::uint32_t limit = Limit;
  std::uint16_t symbolsLeft = BlockSymbolsLeft;  // 16-bit: a count of 0 wraps to 65535
  while (c.produced < limit && !c.overrun) {
    if (symbolsLeft == 0) {
      // A block: main table, length table, 15-bit symbol count.
      c.Save();
      bool valid = ReadTable(FileInput, MainCode, 282) && ReadTable(FileInput, LengthCode, 255);
      c.Load();
      if (!valid) {
        c.produced = limit;  // invalid table: the chunk ends here
        break;
      }
      MakeFastTable(MainCode, MainFast);
      MakeFastTable(LengthCode, LengthFast);
      symbolsLeft = static_cast<std::uint16_t>(c.Read(15));
    }
    if (c.PageFillNow() >= kPageSize) {
      c.Save();
      PageFlush();
      c.Load();
    }
    // Symbols up to the chunk's limit or the page's end, whichever is first
    // (the input running out sets stop to 0).
    std::uint32_t pageEnd = c.produced + (kPageSize - c.PageFillNow());
    c.stop = pageEnd < limit ? pageEnd : limit;
    do {
      std::uint32_t entry = MainFast[c.Peek(kTableBits)];
      std::uint32_t s = entry & 0xFFFF;
      c.Skip(entry >> 16);
      --symbolsLeft;
      if (s <= 255) {
        c.PutByte(s);
      } else {
        std::uint32_t dist;
        std::uint32_t base;
        if (s <= 259) {
          std::uint32_t k = s - 256;
          dist = ReuseDistance(k);
          base = 2 + (k >> 1);  // 2 for 256 and 257, 3 for 258 and 259
        } else {
          dist = NewDistance(c, s - 260);
          base = 2 + (dist > 255) + (dist > 8191);  // 2 up to 255, 3 up to 8191, else 4
        }
        std::uint32_t lengthEntry = LengthFast[c.Peek(kTableBits)];
        c.Skip(lengthEntry >> 16);
        c.CopyMatch(dist + 1, (lengthEntry & 0xFFFF) + base);
      }
    } while (c.produced < c.stop && symbolsLeft != 0);
  }
  BlockSymbolsLeft = symbolsLeft;
  c.Save();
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
