#include "qx/identify/place_filter.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QX_X86 1
#endif

namespace {

// A byte a header has at an offset from its first byte.
struct ByteAt {
  std::uint8_t offset;
  std::uint8_t value;
};
// Bytes that all stand at a place where a header of one kind starts.
struct Group {
  std::array<ByteAt, 4> bytes;
  int count;
};

// ARJ's 60 EA; "R" and 1A of the RAR 1.5 to 5 signature "Rar!" 1A 07; the
// dashes around an LHA method; the first two bytes of the ZOO tag.
constexpr std::array<Group, 4> kHeaderFilter = {{
    {{{{0, 0x60}, {1, 0xEA}}}, 2},
    {{{{0, 'R'}, {4, 0x1A}}}, 2},
    {{{{2, '-'}, {6, '-'}}}, 2},
    {{{{20, 0xDC}, {21, 0xA7}}}, 2},
}};
// "PK" 05 06.
constexpr std::array<Group, 1> kEndRecordFilter = {{{{{{0, 'P'}, {1, 'K'}, {2, 0x05}, {3, 0x06}}}, 4}}};
// Its last two bytes, rare in any file: the wide loops down the bytes test
// a block for them first (Pre) and for the whole signature only where they
// stand.
constexpr std::array<Group, 1> kEndRecordTail = {{{{{{2, 0x05}, {3, 0x06}}}, 2}}};

template <const auto& F>
bool Passes(const std::uint8_t* p) {
  for (const Group& g : F) {
    bool all = true;
    for (int k = 0; k < g.count && all; ++k) all = p[g.bytes[k].offset] == g.bytes[k].value;
    if (all) return true;
  }
  return false;
}

#if defined(QX_X86) && defined(__SSE2__)
// Bit k set where the place p + k passes, for k < 16.
template <const auto& F>
unsigned Sse2Mask(const std::uint8_t* p) {
  __m128i any = _mm_setzero_si128();
#pragma GCC unroll 8
  for (const Group& g : F) {
    __m128i all = _mm_set1_epi8(-1);
#pragma GCC unroll 4
    for (int k = 0; k < g.count; ++k) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + g.bytes[k].offset));
      all = _mm_and_si128(all, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(g.bytes[k].value))));
    }
    any = _mm_or_si128(any, all);
  }
  return static_cast<unsigned>(_mm_movemask_epi8(any));
}

template <const auto& F>
std::int64_t Sse2Next(const std::uint8_t* b, std::int64_t i, std::int64_t to) {
  for (; i + 16 <= to; i += 16)
    if (unsigned m = Sse2Mask<F>(b + i)) return i + __builtin_ctz(m);
  return i;
}

template <const auto& F, const auto& Pre>
std::int64_t Sse2Last(const std::uint8_t* b, std::int64_t from, std::int64_t top) {
  for (; top - 16 >= from; top -= 16)
    if (Sse2Mask<Pre>(b + top - 16))
      if (unsigned m = Sse2Mask<F>(b + top - 16)) return top - 16 + (32 - __builtin_clz(m));
  return top;
}
#endif

#if defined(QX_X86)
template <const auto& F>
__attribute__((target("avx2"))) unsigned Avx2Mask(const std::uint8_t* p) {
  __m256i any = _mm256_setzero_si256();
#pragma GCC unroll 8
  for (const Group& g : F) {
    __m256i all = _mm256_set1_epi8(-1);
#pragma GCC unroll 4
    for (int k = 0; k < g.count; ++k) {
      __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + g.bytes[k].offset));
      all = _mm256_and_si256(all, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(g.bytes[k].value))));
    }
    any = _mm256_or_si256(any, all);
  }
  return static_cast<unsigned>(_mm256_movemask_epi8(any));
}

template <const auto& F>
__attribute__((target("avx2"), flatten)) std::int64_t Avx2Next(const std::uint8_t* b, std::int64_t i, std::int64_t to) {
  for (; i + 32 <= to; i += 32)
    if (unsigned m = Avx2Mask<F>(b + i)) return i + __builtin_ctz(m);
  return i;
}

template <const auto& F, const auto& Pre>
__attribute__((target("avx2"), flatten)) std::int64_t Avx2Last(const std::uint8_t* b, std::int64_t from,
                                                               std::int64_t top) {
  for (; top - 32 >= from; top -= 32)
    if (Avx2Mask<Pre>(b + top - 32))
      if (unsigned m = Avx2Mask<F>(b + top - 32)) return top - 32 + (32 - __builtin_clz(m));
  return top;
}
#endif

#if defined(QX_X86)
template <const auto& F>
__attribute__((target("avx512bw"))) std::uint64_t Avx512Mask(const std::uint8_t* p) {
  __mmask64 any = 0;
#pragma GCC unroll 8
  for (const Group& g : F) {
    __mmask64 all = ~__mmask64{0};
#pragma GCC unroll 4
    for (int k = 0; k < g.count; ++k) {
      __m512i v = _mm512_loadu_si512(p + g.bytes[k].offset);
      all &= _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(g.bytes[k].value)));
    }
    any |= all;
  }
  return any;
}

template <const auto& F>
__attribute__((target("avx512bw"), flatten)) std::int64_t Avx512Next(const std::uint8_t* b, std::int64_t i,
                                                                     std::int64_t to) {
  for (; i + 64 <= to; i += 64)
    if (std::uint64_t m = Avx512Mask<F>(b + i)) return i + __builtin_ctzll(m);
  return i;
}

template <const auto& F, const auto& Pre>
__attribute__((target("avx512bw"), flatten)) std::int64_t Avx512Last(const std::uint8_t* b, std::int64_t from,
                                                                     std::int64_t top) {
  for (; top - 64 >= from; top -= 64)
    if (Avx512Mask<Pre>(b + top - 64))
      if (std::uint64_t m = Avx512Mask<F>(b + top - 64)) return top - 64 + (64 - __builtin_clzll(m));
  return top;
}
#endif

// Bytes after a place that a filter reads.
template <const auto& F>
constexpr std::int64_t Span() {
  int most = 0;
  for (const Group& g : F)
    for (int k = 0; k < g.count; ++k)
      if (g.bytes[k].offset > most) most = g.bytes[k].offset;
  return most + 1;
}
constexpr std::int64_t kMostSpan = 32;
static_assert(Span<kHeaderFilter>() <= kMostSpan && Span<kEndRecordFilter>() <= kMostSpan);

// Bit k set where the place p + k passes, for k < 64, by the path's blocks;
// p[0, 64 + kMostSpan) is readable.
template <const auto& F>
std::uint64_t Mask64(const std::uint8_t* p, FilterPath path) {
#if defined(QX_X86)
  if (path == FilterPath::Avx512) return Avx512Mask<F>(p);
  if (path == FilterPath::Avx2) return Avx2Mask<F>(p) | static_cast<std::uint64_t>(Avx2Mask<F>(p + 32)) << 32;
#endif
#if defined(QX_X86) && defined(__SSE2__)
  if (path == FilterPath::Sse2) {
    std::uint64_t m = 0;
    for (int k = 0; k < 64; k += 16) m |= static_cast<std::uint64_t>(Sse2Mask<F>(p + k)) << k;
    return m;
  }
#endif
  std::uint64_t m = 0;
  for (int k = 0; k < 64; ++k)
    if (Passes<F>(p + k)) m |= std::uint64_t{1} << k;
  return m;
}

// A block of up to 64 places from start that the wide loops leave: the
// last places before to, whose filter bytes may run past size. Copied with
// zeros after the file's bytes, the block is tested in one go.
struct Leftover {
  std::uint8_t bytes[64 + kMostSpan] = {};
  std::uint64_t places;  // bit k: start + k is one of the block's places
  Leftover(const std::uint8_t* b, std::int64_t size, std::int64_t start, std::int64_t count) {
    std::int64_t have = size - start < 64 + kMostSpan ? size - start : 64 + kMostSpan;
    if (have > 0) std::memcpy(bytes, b + start, static_cast<std::size_t>(have));
    places = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
  }
};

// The wide path moves i up to the first place that passes or to where
// fewer places than its block remain (or their filter bytes would run past
// size); blocks of 64 copied places end the search.
template <const auto& F>
std::int64_t Next(const std::uint8_t* b, std::int64_t size, std::int64_t i, std::int64_t to, FilterPath path) {
  std::int64_t whole = size - (Span<F>() - 1);  // places whose filter bytes all lie below size
  if (whole > to) whole = to;
#if defined(QX_X86)
  if (path == FilterPath::Avx512) i = Avx512Next<F>(b, i, whole);
  if (path == FilterPath::Avx2) i = Avx2Next<F>(b, i, whole);
#endif
#if defined(QX_X86) && defined(__SSE2__)
  if (path == FilterPath::Sse2) i = Sse2Next<F>(b, i, whole);
#endif
  if (i < whole && Passes<F>(b + i)) return i;  // where the wide path stopped
  for (; i < to; i += 64) {
    Leftover block(b, size, i, to - i);
    if (std::uint64_t m = Mask64<F>(block.bytes, path) & block.places) return i + __builtin_ctzll(m);
  }
  return to;
}

// The same downwards: the places near the end and the last ones above
// from in copied blocks, the wide path between them.
template <const auto& F, const auto& Pre>
std::int64_t Last(const std::uint8_t* b, std::int64_t size, std::int64_t from, std::int64_t top, FilterPath path) {
  std::int64_t whole = size - (Span<F>() - 1);
  if (whole < from) whole = from;
  auto lastInCopy = [&](std::int64_t low) {
    while (top > low) {
      std::int64_t start = top - 64 > low ? top - 64 : low;
      Leftover block(b, size, start, top - start);
      if (std::uint64_t m = Mask64<F>(block.bytes, path) & block.places) return start + 63 - __builtin_clzll(m);
      top = start;
    }
    return from - 1;
  };
  if (top > whole) {
    std::int64_t found = lastInCopy(whole);
    if (found >= from) return found;
    top = whole;
  }
#if defined(QX_X86)
  if (path == FilterPath::Avx512) top = Avx512Last<F, Pre>(b, from, top);
  if (path == FilterPath::Avx2) top = Avx2Last<F, Pre>(b, from, top);
#endif
#if defined(QX_X86) && defined(__SSE2__)
  if (path == FilterPath::Sse2) top = Sse2Last<F, Pre>(b, from, top);
#endif
  if (top > from && Passes<F>(b + top - 1)) return top - 1;
  return lastInCopy(from);
}

}  // namespace

bool PathRuns(FilterPath path) {
  switch (path) {
    case FilterPath::Plain: return true;
#if defined(QX_X86) && defined(__SSE2__)
    case FilterPath::Sse2: return true;
    case FilterPath::Avx2: return __builtin_cpu_supports("avx2");
    case FilterPath::Avx512: return __builtin_cpu_supports("avx512bw");
#endif
    default: return false;
  }
}

FilterPath WidestPath() {
  static const FilterPath widest = PathRuns(FilterPath::Avx512) ? FilterPath::Avx512
                                   : PathRuns(FilterPath::Avx2) ? FilterPath::Avx2
                                   : PathRuns(FilterPath::Sse2) ? FilterPath::Sse2
                                                                : FilterPath::Plain;
  return widest;
}

std::int64_t NextHeaderPlace(const std::uint8_t* bytes, std::int64_t size, std::int64_t from, std::int64_t to,
                             FilterPath path) {
  return Next<kHeaderFilter>(bytes, size, from, to, path);
}

PlaceBlock NextHeaderPlaces(const std::uint8_t* bytes, std::int64_t size, std::int64_t from, std::int64_t to,
                            FilterPath path) {
  const std::int64_t start = Next<kHeaderFilter>(bytes, size, from, to, path);
  if (start >= to) return {to, 0};
  const std::int64_t count = to - start < 64 ? to - start : 64;
  const std::uint64_t wanted = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
  // The block read in place where all its filter bytes lie below size,
  // else copied with zeros after the file's bytes.
  if (start + 64 + kMostSpan <= size) return {start, Mask64<kHeaderFilter>(bytes + start, path) & wanted};
  Leftover block(bytes, size, start, count);
  return {start, Mask64<kHeaderFilter>(block.bytes, path) & block.places};
}

std::int64_t LastEndRecordPlace(const std::uint8_t* bytes, std::int64_t size, std::int64_t from, std::int64_t to,
                                FilterPath path) {
  return Last<kEndRecordFilter, kEndRecordTail>(bytes, size, from, to, path);
}
