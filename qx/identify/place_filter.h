// The places in a run of bytes where an archive header may start, found a
// block of places at a time. A place passes when every byte of one group
// of the filter stands at its offset from it; only there do the header
// checks run. Each filter lets through every place whose header could pass
// its checks, so the scan finds what checking every place would find.
#pragma once
#include <cstdint>

// How a block of places is tested: byte by byte, sixteen places at a time
// (SSE2), thirty-two (AVX2) or sixty-four (AVX-512). Every path gives the
// same answers.
enum class FilterPath : std::uint8_t { Plain, Sse2, Avx2, Avx512 };

// Whether this machine runs the path.
bool PathRuns(FilterPath path);
// The widest path this machine runs.
FilterPath WidestPath();

// A place may lie near the end of the bytes: bytes[0, size) are readable,
// and those the filter would read at or past size count as 00, a value no
// filter byte has. Every header kind needs more bytes after its place than
// its filter reads, so no place that could pass its checks is lost.

// The first place in [from, to) where an LHA, ARJ, RAR or ZOO header may
// start, else to.
std::int64_t NextHeaderPlace(const std::uint8_t* bytes, std::int64_t size, std::int64_t from, std::int64_t to,
                             FilterPath path = WidestPath());

// The same places a block at a time: the first place in [from, to) and the
// places after it up to 63 bytes further (bit k of places: start + k
// passes; bit 0 always set), all below to; start = to and places = 0 when
// there is none. The scan takes them without a call per place.
struct PlaceBlock {
  std::int64_t start;
  std::uint64_t places;
};
PlaceBlock NextHeaderPlaces(const std::uint8_t* bytes, std::int64_t size, std::int64_t from, std::int64_t to,
                            FilterPath path = WidestPath());

// The last place in [from, to) where a ZIP end record's signature stands,
// else from - 1.
std::int64_t LastEndRecordPlace(const std::uint8_t* bytes, std::int64_t size, std::int64_t from, std::int64_t to,
                                FilterPath path = WidestPath());
