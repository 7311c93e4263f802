// Decompressor: stored copy, the LZ77/Huffman chunk decoder and the comment
// decoder.
//
// Format notes (method 1): the stream is a sequence of blocks; each block
// begins with the main table (symbols 0-282), the length table (0-255) and a
// 15-bit count of main symbols. Main symbols 0-255 are literals, 256-259
// reuse one of the four recent distances, 260-282 send a new distance with
// 0-21 extra bits. Every match is followed by a length symbol added to a
// base of 2, 3 or 4. A block's count is decremented after each symbol, so
// a count of 0 stands for 65536 symbols. There is no end marker: the file's
// size ends decoding.
//
// Speed: the symbol loop reads its bits from a big-endian copy of the 16 KB
// input buffer, refilled to at least 56 bits once per symbol without a
// branch; it calls nothing but the window's far copy, so its state stays in
// registers, and hands the matches it cannot copy with 8- and 16-byte moves
// (near the ring's end, no far store) to CopyMatch. Symbols that
// start within 43 bits of word 4094 are read with the bit reader's own
// Peek/Skip, so the buffer is refilled exactly where the format says.
#include "vex/decoder/decoder.h"

#include <cstring>

#include "vex/decoder/crc.h"
#include "vex/decoder/huffman.h"

namespace vex {

// Decode tables of the symbol loop: each entry with the bits its symbol
// takes, the symbol in the low 16 bits and the code length above.
using FastTable = std::uint32_t[kTableEntries];

struct Decoder::State {
  explicit State(Window& w) : window(w) {}

  Window& window;
  BitReader FileInput;
  CodeTable MainCode;
  CodeTable LengthCode;
  std::uint32_t RecentDistances[4] = {};
  std::uint32_t NewestIndex = 0;
  // Main symbols left in the block; 0: new tables come next. A block's
  // 16-bit count is decremented after each symbol, so a stored count of 0
  // stands for 65536 symbols.
  std::uint32_t BlockSymbolsLeft = 0;
  std::uint32_t Produced = 0;
  std::uint32_t Limit = 0;
  bool FirstFileDone = false;
  std::uint32_t FileCrc = 0xFFFFFFFFu;
  std::int32_t BytesLeft = 0;
  std::uint8_t Method = kMethodStored;
  DecodeError Error = DecodeError::kNone;
  // The words of FileInput as one big-endian byte stream (each word's most
  // significant byte first), so that 64 bits at any byte can be had with
  // one load. Remade whenever FileInput is filled or refilled; the spare
  // bytes behind keep a load near the end in bounds.
  std::uint32_t StreamWords[kBitWords + 4] = {};
  std::uint32_t StreamGeneration = 0xFFFFFFFFu;
  FastTable MainFast = {};
  FastTable LengthFast = {};
  std::unique_ptr<std::uint8_t[]> Chunk;  // DecodeAll's output buffer

  const std::uint8_t* Stream() const { return reinterpret_cast<const std::uint8_t*>(StreamWords); }
};

namespace {

using State = Decoder::State;

// Stores bytes into the ring as the stored method does, flushing every
// completed 16 KB page.
void AppendToDictionary(Window& w, const std::uint8_t* bytes, std::uint32_t count) {
  while (count > 0) {
    if (w.PageFill >= kPageSize) w.PageFlush();
    std::uint32_t step = count;
    if (step > w.RingSize - w.Pos) step = w.RingSize - w.Pos;
    if (step > kPageSize - w.PageFill) step = kPageSize - w.PageFill;
    std::memcpy(w.Ring + w.Pos, bytes, step);
    w.Pos = (w.Pos + step) & w.RingMask;
    w.PageFill += step;
    bytes += step;
    count -= step;
  }
  if (w.PageFill >= kPageSize) w.PageFlush();
}

// Method 0: the packed data is the file. Each piece read goes into buffer
// (when there is one), the dictionary and the CRC.
std::uint32_t StoredCopy(State& st, std::uint8_t* buffer, std::uint32_t size) {
  std::uint32_t budget = (size - 8 + 7) & ~7u;
  std::uint32_t done = 0;
  std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(st.FileInput.Words);
  ByteSource* source = st.FileInput.Source;
  for (;;) {
    std::uint32_t n = budget < 4096 ? budget : 4096;
    if (st.BytesLeft <= 0) n = 0;
    else if (static_cast<std::uint32_t>(st.BytesLeft) < n) n = static_cast<std::uint32_t>(st.BytesLeft);
    std::uint32_t r = n && source ? source->Read(bytes, n) : 0;
    if (r == 0) break;
    if (buffer) std::memcpy(buffer + done, bytes, r);
    AppendToDictionary(st.window, bytes, r);
    st.FileCrc = CrcUpdate(st.FileCrc, bytes, r);
    done += r;
    budget -= r;
    st.BytesLeft -= static_cast<std::int32_t>(r);
  }
  return done;
}

// Copies 2 to 259 bytes whose source does not overlap the destination from
// behind, with a few overlapping fixed-size moves instead of a loop.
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
      // The source may lie just ahead of the destination (a distance a little
      // short of the ring's size reaches round to the ring's oldest bytes);
      // a forward copy and a move then give the same bytes.
      std::memmove(d, s, n);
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

// The routines of the symbol loop are always inlined, so that the cursor
// stays in registers.
#define VEX_HOT inline __attribute__((always_inline))

constexpr std::uint32_t kOvercopy = 32;
constexpr std::uint32_t kCopyMargin = kChunkReserve + kOvercopy;

void MakeStream(State& st) {
  for (int i = 0; i <= kBitWords; ++i) st.StreamWords[i] = __builtin_bswap32(st.FileInput.Words[i]);
  st.StreamGeneration = st.FileInput.Generation;
}

inline std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}

// Bits a symbol may take at most: an 11-bit main code, 21 extra distance
// bits and an 11-bit length code.
constexpr std::uint32_t kSymbolBits = 11 + 21 + 11;
// Symbols starting before this bit are read from Stream without a check:
// they end before word 4094, where FileInput refills.
constexpr std::uint32_t kFastEnd = 4094 * 32 - kSymbolBits;

// The decoder's working state, copied into locals for the length of one
// chunk: the compiler can keep it in registers (byte stores into the ring
// could otherwise alias the state). SaveRing() and SaveBits() write it back
// before any routine that uses the state itself (tables, page flush, far
// copy, refill).
struct LzCursor {
  State* st;
  const std::uint8_t* stream;  // st->Stream()
  std::uint8_t* ring;
  std::uint32_t mask;
  std::uint32_t size;
  std::uint32_t pos;       // DictPos
  std::uint32_t produced;  // Produced
  std::uint32_t pageBase;  // PageFill - Produced: both grow together
  // Bit reader state: the stream's bits from byte `next` on are not yet in
  // buf; buf holds the `avail` bits before them, left-aligned.
  const std::uint8_t* next;
  std::uint64_t buf;
  std::uint32_t avail;
  bool overrun;
  // With a far store, ring copies may write up to 15 bytes past the match
  // (see CopyMatch); farFrom is the distance from which copies come from
  // the far store.
  bool overcopy;
  std::uint32_t farFrom;
  std::uint32_t recent[4];  // RecentDistances
  std::uint32_t newest;     // NewestIndex

  VEX_HOT void LoadRing() {
    const Window& w = st->window;
    std::memcpy(recent, st->RecentDistances, sizeof recent);
    newest = st->NewestIndex;
    ring = w.Ring;
    mask = w.RingMask;
    size = w.RingSize;
    pos = w.Pos;
    produced = st->Produced;
    pageBase = w.PageFill - st->Produced;
    overcopy = w.Extended();
    farFrom = overcopy ? w.RingSize - kOvercopy : w.RingSize;
  }
  VEX_HOT void SaveRing() const {
    Window& w = st->window;
    std::memcpy(st->RecentDistances, recent, sizeof recent);
    st->NewestIndex = newest;
    w.Pos = pos;
    w.PageFill = produced + pageBase;
    st->Produced = produced;
  }
  // Takes the bit position from FileInput.
  VEX_HOT void LoadBits() {
    BitReader& in = st->FileInput;
    if (st->StreamGeneration != in.Generation) MakeStream(*st);
    stream = st->Stream();
    overrun = in.Overrun;
    const std::uint32_t bitIndex = in.WordPos * 32 + in.BitPos;
    next = stream + (bitIndex >> 3);
    buf = 0;
    avail = 0;
    Refill();
    Skip(bitIndex & 7);
  }
  VEX_HOT std::uint32_t BitIndex() const { return static_cast<std::uint32_t>(next - stream) * 8 - avail; }
  VEX_HOT void SaveBits() const {
    BitReader& in = st->FileInput;
    const std::uint32_t bitIndex = BitIndex();
    in.WordPos = bitIndex >> 5;
    in.BitPos = bitIndex & 31;
    in.Recompute();
  }
  VEX_HOT void Load() {
    LoadRing();
    LoadBits();
  }
  VEX_HOT void Save() const {
    SaveRing();
    SaveBits();
  }

  VEX_HOT std::uint32_t PageFillNow() const { return produced + pageBase; }

  // Brings buf to at least 56 bits, whole bytes at a time.
  VEX_HOT void Refill() {
    buf |= LoadBigEndian64(next) >> avail;
    next += (63 - avail) >> 3;
    avail |= 56;
  }
  VEX_HOT void Skip(std::uint32_t n) {
    buf <<= n;
    avail -= n;
  }

  // A literal: one byte into the ring.
  VEX_HOT void PutByte(std::uint32_t b) {
    ring[pos] = static_cast<std::uint8_t>(b);
    pos = (pos + 1) & mask;
    ++produced;
  }
  // Copies length bytes from distance back; source and destination may
  // overlap (distance < length repeats the last distance bytes).
  VEX_HOT void CopyMatch(std::uint32_t distance, std::uint32_t length) {
    if (distance >= farFrom) {
      SaveRing();
      st->window.FarCopy(distance, length);
      pos = st->window.Pos;
    } else {
      std::uint32_t src = (pos - distance) & mask;
      if (src + kCopyMargin < size && pos + kCopyMargin < size) {
        // Neither end is near the ring's end: a forward block move.
        std::uint8_t* d = ring + pos;
        const std::uint8_t* s = ring + src;
        if (overcopy && distance >= 16) {
          // Sixteen bytes at a time, at least 32 and up to 31 past the
          // match (moves of 16 in order are right for distances of 16 and
          // more). Those ring bytes are written again before anything reads
          // them: only a distance of RingSize - 31 or more could reach them
          // first, and such matches come from the far store, whose pages
          // are taken from the ring only when complete.
          std::memcpy(d, s, 16);
          std::memcpy(d + 16, s + 16, 16);
          for (std::uint32_t n = 32; n < length; n += 16) std::memcpy(d + n, s + n, 16);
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

// The bits of FileInput itself, read with its own Peek and Skip (which
// refill at word 4094): used for the symbols around a refill.
struct ExactBits {
  BitReader& in;
  void Refill() {}
  std::uint32_t Peek(int n) const { return in.Peek(n); }
  void Skip(std::uint32_t n) { in.Skip(n); }
  std::uint32_t Read(int n) { return in.Read(n); }
};

// 256-259: one of the four recent distances moves to the newest place; the
// newer ones move back by one.
VEX_HOT std::uint32_t ReuseDistance(LzCursor& c, std::uint32_t k) {
  std::uint32_t* recent = c.recent;
  const std::uint32_t newest = c.newest;
  std::uint32_t dist = recent[(newest - k) & 3];
  for (std::uint32_t j = k; j >= 1; --j) recent[(newest - j) & 3] = recent[(newest - j + 1) & 3];
  recent[newest] = dist;
  return dist;
}

// 260-282: d = 0 or 1 is the distance value itself, else 2^(d-1) plus d-1
// extra bits. The value stored is one less than the copy distance.
template <typename Bits>
VEX_HOT std::uint32_t NewDistance(LzCursor& c, Bits& in, std::uint32_t d) {
  std::uint32_t dist = d <= 1 ? d : (1u << (d - 1)) + in.Read(static_cast<int>(d - 1));
  c.newest = (c.newest + 1) & 3;
  c.recent[c.newest] = dist;
  return dist;
}

void MakeFastTable(const CodeTable& t, std::uint32_t* fast) {
  for (int i = 0; i < kTableEntries; ++i) fast[i] = t.Entries[i] | std::uint32_t{t.Lengths[t.Entries[i]]} << 16;
}

// One symbol: a literal, or a match with its distance and length.
template <typename Bits>
VEX_HOT void DecodeSymbol(LzCursor& c, Bits& in, std::uint32_t s) {
  if (s <= 255) {
    c.PutByte(s);
    return;
  }
  std::uint32_t dist;
  std::uint32_t base;
  if (s <= 259) {
    std::uint32_t k = s - 256;
    dist = ReuseDistance(c, k);
    base = 2 + (k >> 1);  // 2 for 256 and 257, 3 for 258 and 259
  } else {
    dist = NewDistance(c, in, s - 260);
    base = 2 + (dist > 255) + (dist > 8191);  // 2 up to 255, 3 up to 8191, else 4
  }
  std::uint32_t lengthEntry = c.st->LengthFast[in.Peek(kTableBits)];
  in.Skip(lengthEntry >> 16);
  c.CopyMatch(dist + 1, (lengthEntry & 0xFFFF) + base);
}

// The symbol loop proper: symbols until stop bytes are produced, the block
// ends or the bits reach kFastEnd. It calls only the window's far copy, so
// that its state stays in registers: literals, matches within the ring and
// from beyond it are done here, any other match by CopyMatch between two
// runs of the loop.
void FastSymbols(LzCursor& c, std::uint32_t stop, std::uint32_t& symbolsLeft) {
  std::uint8_t* const ring = c.ring;
  const std::uint32_t mask = c.mask;
  const std::uint32_t simpleEnd = c.overcopy ? c.size - kCopyMargin : 0;  // both ends below: 16-byte copy
  const std::uint32_t farFrom = c.farFrom;
  Window& window = c.st->window;
  const std::uint32_t* const mainFast = c.st->MainFast;
  const std::uint32_t* const lengthFast = c.st->LengthFast;
  const std::uint8_t* const fastEnd = c.stream + kFastEnd / 8;
  const std::uint8_t* next = c.next;
  std::uint64_t buf = c.buf;
  std::uint32_t avail = c.avail;
  std::uint32_t pos = c.pos;
  std::uint32_t produced = c.produced;
  std::uint32_t left = symbolsLeft;
  std::uint32_t pendingDistance = 0, pendingLength = 0;
  // The bit index is the bits before `next` less avail, so next < fastEnd
  // keeps it below kFastEnd. Each symbol takes at most 43 of the 56 or more
  // bits after a refill, so at the top of the loop buf holds the next main
  // code (at least 11 bits): its lookup need not wait for the refill.
  if (next < fastEnd) {
    buf |= LoadBigEndian64(next) >> avail;
    next += (63 - avail) >> 3;
    avail |= 56;
  }
  while (produced < stop && left != 0 && next < fastEnd) {
    const std::uint32_t entry = mainFast[buf >> (64 - kTableBits)];
    buf |= LoadBigEndian64(next) >> avail;
    next += (63 - avail) >> 3;
    avail |= 56;
    const std::uint32_t n = entry >> 16;
    buf <<= n;
    avail -= n;
    --left;
    const std::uint32_t s = entry & 0xFFFF;
    if (s <= 255) {
      ring[pos] = static_cast<std::uint8_t>(s);
      pos = (pos + 1) & mask;
      ++produced;
      // Literals come in runs: the next code is already in buf (at least 45
      // bits are left), so a second literal needs no refill.
      const std::uint32_t second = mainFast[buf >> (64 - kTableBits)];
      if ((second & 0xFFFF) <= 255 && left != 0 && produced < stop) {
        const std::uint32_t n2 = second >> 16;
        buf <<= n2;
        avail -= n2;
        --left;
        ring[pos] = static_cast<std::uint8_t>(second);
        pos = (pos + 1) & mask;
        ++produced;
      }
      continue;
    }
    std::uint32_t dist;
    std::uint32_t base;
    if (s <= 259) {
      const std::uint32_t k = s - 256;
      dist = c.recent[(c.newest - k) & 3];
      for (std::uint32_t j = k; j >= 1; --j) c.recent[(c.newest - j) & 3] = c.recent[(c.newest - j + 1) & 3];
      c.recent[c.newest] = dist;
      base = 2 + (k >> 1);  // 2 for 256 and 257, 3 for 258 and 259
    } else {
      const std::uint32_t d = s - 260;
      if (d <= 1) {
        dist = d;
      } else {
        const std::uint32_t extra = d - 1;
        dist = (1u << extra) + static_cast<std::uint32_t>(buf >> (64 - extra));
        buf <<= extra;
        avail -= extra;
      }
      c.newest = (c.newest + 1) & 3;
      c.recent[c.newest] = dist;
      base = 2 + (dist > 255) + (dist > 8191);  // 2 up to 255, 3 up to 8191, else 4
    }
    const std::uint32_t lengthEntry = lengthFast[buf >> (64 - kTableBits)];
    const std::uint32_t ln = lengthEntry >> 16;
    buf <<= ln;
    avail -= ln;
    const std::uint32_t distance = dist + 1;
    const std::uint32_t length = (lengthEntry & 0xFFFF) + base;
    if (distance >= farFrom) {
      // From beyond the ring: the window's own copy. A call on this rarer
      // path costs less than leaving the loop.
      window.Pos = pos;
      window.FarCopy(distance, length);
      pos = window.Pos;
      produced += length;
      continue;
    }
    const std::uint32_t src = (pos - distance) & mask;
    if (src < simpleEnd && pos < simpleEnd) {
      std::uint8_t* d = ring + pos;
      const std::uint8_t* from = ring + src;
      if (distance >= 16) {
        // Sixteen bytes at a time, at least 32 (see CopyMatch).
        std::memcpy(d, from, 16);
        std::memcpy(d + 16, from + 16, 16);
        for (std::uint32_t k = 32; k < length; k += 16) std::memcpy(d + k, from + k, 16);
      } else if (distance >= 8) {
        // Eight at a time, up to 7 past the match: right for distances of 8
        // and more, and within the same overcopy margin.
        for (std::uint32_t k = 0; k < length; k += 8) std::memcpy(d + k, from + k, 8);
      } else {
        for (std::uint32_t k = 0; k < length; ++k) d[k] = from[k];
      }
      pos = (pos + length) & mask;
      produced += length;
      continue;
    }
    pendingDistance = distance;
    pendingLength = length;
    break;
  }
  c.next = next;
  c.buf = buf;
  c.avail = avail;
  c.pos = pos;
  c.produced = produced;
  symbolsLeft = left;
  if (pendingLength) c.CopyMatch(pendingDistance, pendingLength);
}

// Decodes symbols until Limit bytes have been produced (the last match may
// go up to 258 bytes further).
void DecodeSymbols(State& st) {
  BitReader& input = st.FileInput;
  LzCursor c;
  c.st = &st;
  c.Load();
  const std::uint32_t limit = st.Limit;
  std::uint32_t symbolsLeft = st.BlockSymbolsLeft;
  while (c.produced < limit && !c.overrun) {
    if (symbolsLeft == 0) {
      // A block: main table, length table, 15-bit symbol count.
      c.Save();
      bool valid = ReadTable(input, st.MainCode, 282) && ReadTable(input, st.LengthCode, 255);
      if (valid) {
        symbolsLeft = input.Read(15);
        if (symbolsLeft == 0) symbolsLeft = 65536;
      }
      c.Load();
      if (!valid) {
        c.produced = limit;  // invalid table: the chunk ends here
        break;
      }
      MakeFastTable(st.MainCode, st.MainFast);
      MakeFastTable(st.LengthCode, st.LengthFast);
      continue;
    }
    if (c.PageFillNow() >= kPageSize) {
      c.Save();
      st.window.PageFlush();
      c.Load();
    }
    // Symbols up to the chunk's limit or the page's end, whichever is first.
    const std::uint32_t pageEnd = c.produced + (kPageSize - c.PageFillNow());
    const std::uint32_t stop = pageEnd < limit ? pageEnd : limit;
    FastSymbols(c, stop, symbolsLeft);
    if (c.produced < stop && symbolsLeft != 0 && c.next >= c.stream + kFastEnd / 8) {
      // Near word 4094: one symbol with FileInput's own reader, which
      // refills where the format says.
      c.SaveBits();
      ExactBits in{input};
      const std::uint32_t s = st.MainCode.Entries[in.Peek(kTableBits)];
      in.Skip(st.MainCode.Lengths[s]);
      --symbolsLeft;
      DecodeSymbol(c, in, s);
      c.LoadBits();
    }
  }
  st.BlockSymbolsLeft = symbolsLeft;
  c.Save();
}

// Method 1: decodes at least Limit bytes (one match may go 258 further),
// which the CRC takes from the ring, and copies them to buffer when there
// is one.
std::uint32_t LzChunk(State& st, std::uint8_t* buffer, std::uint32_t size) {
  const Window& w = st.window;
  std::uint32_t start = w.Pos;
  st.Produced = 0;
  st.Limit = size - kChunkReserve;
  if (st.BytesLeft <= 0) return 0;
  if (static_cast<std::uint32_t>(st.BytesLeft) < st.Limit) st.Limit = static_cast<std::uint32_t>(st.BytesLeft);
  if (st.Limit == 0) return 0;
  DecodeSymbols(st);
  for (std::uint32_t done = 0; done < st.Produced;) {
    std::uint32_t piece = st.Produced - done;
    if (piece > w.RingSize - start) piece = w.RingSize - start;
    if (buffer) std::memcpy(buffer + done, w.Ring + start, piece);
    st.FileCrc = CrcUpdate(st.FileCrc, w.Ring + start, piece);
    done += piece;
    start = (start + piece) & w.RingMask;
  }
  st.BytesLeft -= static_cast<std::int32_t>(st.Produced);
  // Input used up long ago: the rest of the file cannot be decoded.
  if (st.FileInput.Overrun) st.BytesLeft = 0;
  return st.Produced;
}

}  // namespace

Decoder::Decoder(Window& window, ByteSource& source) : state_(std::make_unique<State>(window)) {
  state_->FileInput.Source = &source;
}

Decoder::~Decoder() = default;

void Decoder::ForgetDictionary() { state_->FirstFileDone = false; }

DecodeError Decoder::Error() const { return state_->Error; }
std::uint32_t Decoder::Crc() const { return state_->FileCrc; }
std::int32_t Decoder::BytesLeft() const { return state_->BytesLeft; }

DecodeError Decoder::StartFile(const FileParameters& file, bool solid) {
  State& st = *state_;
  st.Error = DecodeError::kNone;
  st.FileCrc = 0xFFFFFFFFu;
  st.BytesLeft = static_cast<std::int32_t>(file.size);
  st.Method = file.method;
  if (file.method == kMethodLz) {
    int bits = (file.parameter & 15) + 10;
    if (bits > st.window.DictBits) {
      st.Error = DecodeError::kDictionaryTooLarge;
      return st.Error;
    }
    st.FileInput.Fill();
    st.BlockSymbolsLeft = 0;
  }
  if (!solid || !st.FirstFileDone) st.window.Reset();
  st.FirstFileDone = true;
  for (auto& d : st.RecentDistances) d = 0;
  st.NewestIndex = 0;
  return st.Error;
}

std::uint32_t Decoder::DecompressChunk(std::uint8_t* buffer, std::uint32_t size) {
  State& st = *state_;
  std::uint32_t result = 0;
  switch (st.Method) {
    case kMethodStored: result = StoredCopy(st, buffer, size); break;
    case kMethodLz: result = LzChunk(st, buffer, size); break;
    default: st.Error = DecodeError::kUnknownMethod; return 0;
  }
  return result;
}

bool Decoder::DecodeAll(ByteSink& sink) {
  State& st = *state_;
  if (!st.Chunk) st.Chunk = std::make_unique<std::uint8_t[]>(kChunkSize);
  bool taken = true;
  while (std::uint32_t n = DecompressChunk(st.Chunk.get(), kChunkSize))
    if (taken) taken = sink.Put(st.Chunk.get(), n);
  return taken;
}

// Comment scheme: one main table, then literals and copies of 2-28 bytes
// from the position that last followed the same sum of the two previous
// bytes (a 511-entry context table). Decoded with its own bit reader and
// table, so a comment met while a file is being decoded (the main comment of
// the next volume) does not disturb that file.
void DecompressComment(std::uint8_t* text, std::uint32_t size, std::uint32_t capacity, bool inputReadable) {
  if (capacity == 0) return;
  if (size == 0) {
    text[0] = 0;
    return;
  }
  auto in = std::make_unique<BitReader>();
  auto table = std::make_unique<CodeTable>();
  std::uint16_t context[511] = {};
  std::memset(in->Words, 0, sizeof in->Words);
  if (inputReadable) in->LoadWords(0, text, size < 16384 ? size : 16384);
  in->IsComment = true;
  in->WordPos = 0;
  in->BitPos = 0;
  in->Recompute();
  std::uint32_t outLen = in->Read(15);
  if (outLen >= capacity) outLen = capacity - 1;
  if (ReadTable(*in, *table, 282)) {
    std::uint32_t pos = 0;
    std::uint32_t src = 0;
    while (pos < outLen) {
      if (pos > 1) {
        std::uint32_t h = text[pos - 1] + text[pos - 2];
        src = context[h];
        context[h] = static_cast<std::uint16_t>(pos);
      }
      std::uint32_t s = table->Entries[in->Peek(kTableBits)];
      in->Skip(table->Lengths[s]);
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
