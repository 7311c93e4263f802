// Speed of the VEX writer's compressor, with the packed size as a counter.
// Levels against gzip, xz and bzip2 on real files: run.sh.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "tools/vexwriter/vexwriter.h"

namespace {

vexwriter::Bytes ProseLike(std::size_t size) {
  static const char* words[] = {"the",   "archive", "file",    "is",   "read",       "and",   "written",
                                "by",    "a",       "program", "with", "dictionary", "table", "code",
                                "match", "block",   "of",      "to",   "in",         "header"};
  std::mt19937 rng(1);
  std::string s;
  while (s.size() < size) {
    std::uint32_t r = rng() % 1000;
    s += words[r * r / 1000 * 20 / 1000];
    s += rng() % 9 == 0 ? ".\r\n" : " ";
  }
  s.resize(size);
  return vexwriter::Bytes(s.begin(), s.end());
}

vexwriter::Bytes Random(std::size_t size) {
  std::mt19937 rng(2);
  vexwriter::Bytes b(size);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

void Compress(benchmark::State& state, const vexwriter::Bytes& data, int level) {
  vexwriter::CompressOptions options = vexwriter::LevelOptions(level);
  std::size_t packed = 0;
  for (auto _ : state) {
    vexwriter::Bytes out = vexwriter::Compress(data, 0, options);
    packed = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  state.counters["packed%"] = 100.0 * static_cast<double>(packed) / static_cast<double>(data.size());
}

// Argument: the level (1 MB dictionary).
void BM_CompressProse(benchmark::State& state) {
  static const vexwriter::Bytes data = ProseLike(4 << 20);
  Compress(state, data, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CompressProse)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

void BM_CompressRandom(benchmark::State& state) {
  static const vexwriter::Bytes data = Random(1 << 20);
  Compress(state, data, vexwriter::kDefaultLevel);
}
BENCHMARK(BM_CompressRandom)->Unit(benchmark::kMillisecond);

void BM_CompressComment(benchmark::State& state) {
  vexwriter::Bytes text = ProseLike(3000);
  const std::string comment(text.begin(), text.end());
  for (auto _ : state) benchmark::DoNotOptimize(vexwriter::CompressComment(comment));
}
BENCHMARK(BM_CompressComment);

}  // namespace
