// The places the header scan checks, one at a time and a block at a time: every path (plain, SSE2, AVX2 and
// AVX-512 where the machine has them) must give the places a byte-by-byte reading gives, across
// block edges and up to the last byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "qx/identify/place_filter.h"

namespace {

// The byte at k of s, 00 past its end.
int At(const std::string& s, std::size_t k) { return k < s.size() ? static_cast<std::uint8_t>(s[k]) : 0; }

// ARJ 60 EA, RAR's R and 1A, LHA's dashes, the ZOO tag's DC A7.
bool HeaderMayStart(const std::string& s, std::size_t k) {
  return (At(s, k) == 0x60 && At(s, k + 1) == 0xEA) || (At(s, k) == 'R' && At(s, k + 4) == 0x1A) ||
         (At(s, k + 2) == '-' && At(s, k + 6) == '-') || (At(s, k + 20) == 0xDC && At(s, k + 21) == 0xA7);
}

bool EndRecordAt(const std::string& s, std::size_t k) {
  return At(s, k) == 'P' && At(s, k + 1) == 'K' && At(s, k + 2) == 5 && At(s, k + 3) == 6;
}

// Bytes drawn mostly from those the filters look for, so that whole and
// partial signatures stand everywhere, at every distance from a block edge.
std::string Noise(std::mt19937& rng, std::size_t size) {
  static const std::uint8_t kBytes[] = {0x60, 0xEA, 'R', 0x1A, '-', 0xDC, 0xA7, 'P', 'K', 5, 6, 0, 0xFF};
  std::string s(size, '\0');
  for (char& c : s) {
    unsigned pick = rng() % 20;
    c = static_cast<char>(pick < std::size(kBytes) ? kBytes[pick] : rng() & 0xFF);
  }
  return s;
}

std::vector<FilterPath> Paths() {
  std::vector<FilterPath> paths;
  for (FilterPath p : {FilterPath::Plain, FilterPath::Sse2, FilterPath::Avx2, FilterPath::Avx512})
    if (PathRuns(p)) paths.push_back(p);
  return paths;
}

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

}  // namespace

TEST(PlaceFilter, EveryPathGivesThePlacesOfAByteByByteReading) {
  std::mt19937 rng(7);
  std::vector<std::size_t> sizes;
  for (std::size_t n = 0; n <= 130; ++n) sizes.push_back(n);
  sizes.push_back(4096 + 53);
  for (std::size_t size : sizes) {
    std::string s = Noise(rng, size);
    const std::int64_t n = static_cast<std::int64_t>(size);
    // Ranges that start and end anywhere, the whole buffer among them.
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges = {{0, n}};
    for (int r = 0; r < 4 && n > 0; ++r) {
      std::int64_t a = rng() % (n + 1), b = rng() % (n + 1);
      ranges.push_back({std::min(a, b), std::max(a, b)});
    }
    for (auto [from, to] : ranges) {
      std::vector<std::int64_t> heads, ends;
      for (std::int64_t k = from; k < to; ++k) {
        if (HeaderMayStart(s, k)) heads.push_back(k);
        if (EndRecordAt(s, k)) ends.insert(ends.begin(), k);
      }
      for (FilterPath path : Paths()) {
        std::vector<std::int64_t> gotHeads, gotEnds;
        for (std::int64_t k = NextHeaderPlace(Bytes(s), n, from, to, path); k < to;
             k = NextHeaderPlace(Bytes(s), n, k + 1, to, path))
          gotHeads.push_back(k);
        std::vector<std::int64_t> blockHeads;
        for (PlaceBlock b = NextHeaderPlaces(Bytes(s), n, from, to, path); b.places != 0;
             b = NextHeaderPlaces(Bytes(s), n, b.start + 64, to, path))
          for (int k = 0; k < 64; ++k)
            if (b.places >> k & 1) blockHeads.push_back(b.start + k);
        for (std::int64_t k = LastEndRecordPlace(Bytes(s), n, from, to, path); k >= from;
             k = LastEndRecordPlace(Bytes(s), n, from, k, path))
          gotEnds.push_back(k);
        SCOPED_TRACE(testing::Message() << "size " << size << " [" << from << ", " << to << ") path "
                                        << static_cast<int>(path));
        EXPECT_EQ(gotHeads, heads);
        EXPECT_EQ(blockHeads, heads);
        EXPECT_EQ(gotEnds, ends);
      }
    }
  }
}
