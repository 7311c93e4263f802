// In-process identification speed: the identifier on in-memory files, and
// IdentifyArchive on real files of a temporary drive D:.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dos/names/drive_table.h"
#include "qx/identify/identify.h"

namespace {

// A mix of headers that stop early in the format rows and files that run
// through every row, the probes and the ARC walk.
std::vector<std::string> Contents() {
  std::mt19937 rng(7);
  std::vector<std::string> files;
  const char* heads[] = {"PK\x03\x04", "BZh9", "MSCF", "\x1A\x08", "", "", "GIF89a", "\x89LZO"};
  for (int i = 0; i < 64; ++i) {
    std::string s(500 + (rng() % 30000), '\0');
    for (char& c : s) c = static_cast<char>(rng());
    std::string head = heads[i % 8];
    s.replace(0, head.size(), head);
    files.push_back(s);
  }
  return files;
}

void BM_IdentifyInMemory(benchmark::State& state) {
  std::vector<std::string> files = Contents();
  ShortString name("D:\\X.BIN");
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& s = files[i++ % files.size()];
    FileView v;
    v.size = static_cast<std::int64_t>(s.size());
    v.head = reinterpret_cast<const std::uint8_t*>(s.data());
    v.headLen = v.size;
    benchmark::DoNotOptimize(IdentifyFromView(v, name));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdentifyInMemory);

void BM_IdentifyArchiveOnFiles(benchmark::State& state) {
  char pattern[] = "/tmp/qxidbenchXXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("mkdtemp");
    return;
  }
  std::string dir = pattern;
  std::vector<std::string> files = Contents();
  std::vector<ShortString> names;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string n = "F" + std::to_string(i) + ".BIN";
    std::ofstream(dir + "/" + n, std::ios::binary) << files[i];
    names.emplace_back("D:\\" + n);
  }
  setenv("DOSDRIVES", ("D=" + dir).c_str(), 1);
  dos::ReloadDriveTable();
  // Let the directory settle so that its listing may be cached, as for any
  // directory that was not written in the last moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(IdentifyArchive(names[i++ % names.size()]));
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdentifyArchiveOnFiles);

}  // namespace

BENCHMARK_MAIN();
