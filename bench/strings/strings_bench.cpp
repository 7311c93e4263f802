// The string primitives on the sizes identification and the driver use:
// many FindText calls on one 255-byte header, edits of full-length strings.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/strings.h"

namespace {

ShortString Header() {
  std::string h(255, '\0');
  for (int i = 0; i < 255; ++i) h[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  return ShortString(std::string_view(h));
}

// 120 signatures of 2 to 6 bytes, most of them absent, as identification asks.
std::vector<ShortString> Signatures() {
  std::vector<ShortString> sigs;
  for (int i = 0; i < 120; ++i) {
    std::string s;
    for (int k = 0; k < 2 + i % 5; ++k) s.push_back(static_cast<char>((i * 13 + k * 7) & 0xFF));
    sigs.emplace_back(std::string_view(s));
  }
  return sigs;
}

void BM_FindTextHeader(benchmark::State& state) {
  const ShortString header = Header();
  const std::vector<ShortString> sigs = Signatures();
  for (auto _ : state) {
    int sum = 0;
    for (const ShortString& sig : sigs) sum += FindText(sig, header);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sigs.size()));
}
BENCHMARK(BM_FindTextHeader);

void BM_FindTextWorstCase(benchmark::State& state) {
  const ShortString s(std::string(255, 'A'));
  const std::string subText = std::string(20, 'A') + "B";
  const ShortString sub(subText);
  for (auto _ : state) benchmark::DoNotOptimize(FindText(sub, s));
}
BENCHMARK(BM_FindTextWorstCase);

void BM_InsertDeleteFull(benchmark::State& state) {
  const ShortString base(std::string(200, 'x'));
  const ShortString sub(std::string(60, 'y'));
  for (auto _ : state) {
    ShortString s = base;
    InsertText(sub, s, 255, 100);
    DeleteText(s, 50, 120);
    benchmark::DoNotOptimize(s.Length());
  }
}
BENCHMARK(BM_InsertDeleteFull);

void BM_WordSpanLastWord(benchmark::State& state) {
  const ShortString line(" D:\\IN\\*.ZIP \\*.TXT \\*.DOC C:\\OUT\\ ");
  for (auto _ : state) benchmark::DoNotOptimize(WordSpan(WordCount(line), 1, line).Length());
}
BENCHMARK(BM_WordSpanLastWord);

}  // namespace
