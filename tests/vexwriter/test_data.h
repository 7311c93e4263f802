// Sample data for the writer tests: text-like and random bytes.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testdata {

using Bytes = std::vector<std::uint8_t>;

inline Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

// Sentences from a small vocabulary with a skewed word choice, like prose.
inline Bytes Text(std::size_t n, std::uint32_t seed) {
  static const char* words[] = {"the",     "archive", "of",     "files",   "is",       "read",  "and",
                                "written", "by",      "DOS",    "program", "with",     "a",     "dictionary",
                                "table",   "code",    "length", "match",   "distance", "block", "to",
                                "in",      "header",  "volume", "comment", "for",      "each",  "byte"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    int sentence = 4 + static_cast<int>(rng() % 10);
    for (int i = 0; i < sentence; ++i) {
      std::uint32_t r = rng() % 1000;
      std::size_t w = (r * r / 1000 * sizeof words / sizeof words[0]) / 1000;
      s += words[w];
      s += i + 1 < sentence ? " " : ".\r\n";
    }
  }
  s.resize(n);
  return Bytes(s.begin(), s.end());
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace testdata
