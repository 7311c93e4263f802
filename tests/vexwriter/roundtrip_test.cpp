// Compressed data of the writer decoded by the reference decoder.
#include <gtest/gtest.h>

#include "reference_decoder.h"
#include "test_data.h"
#include "tools/vexwriter/vexwriter.h"
#include "writer_entries.h"

namespace {

using testdata::Build;
using testdata::Bytes;
using testdata::FileEntry;
using vexwriter::ArchiveOptions;
using vexwriter::Entry;

// Builds a one-file archive and checks that the reference decoder gets the
// data back with a matching CRC; returns the entry (with its stats).
Entry RoundTrip(Entry entry, int ringBits = 22) {
  std::vector<Entry> entries{std::move(entry)};
  auto volumes = Build(entries);
  auto archive = reference::Read(volumes, "", ringBits);
  EXPECT_TRUE(archive.found);
  EXPECT_EQ(archive.files.size(), 1u);
  if (archive.files.size() == 1) {
    const auto& f = archive.files[0];
    EXPECT_EQ(f.size, entries[0].data.size());
    EXPECT_TRUE(f.data == entries[0].data) << entries[0].name << ": decoded data differs";
    EXPECT_EQ(f.crc, f.storedCrc);
    EXPECT_EQ(f.storedCrc, entries[0].crc);
  }
  return entries[0];
}

Bytes Runs() {
  Bytes b;
  for (int i = 0; i < 300; ++i) b.insert(b.end(), 1 + i * 7 % 400, static_cast<std::uint8_t>('A' + i % 3));
  return b;
}

struct DataCase {
  const char* name;
  Bytes data;
};

std::vector<DataCase> DataCases() {
  return {
      {"EMPTY", {}},
      {"ONE", {0x41}},
      {"TWO", {0x00, 0xFF}},
      {"TEXT", testdata::Text(120000, 1)},
      {"RANDOM", testdata::RandomBytes(50000, 2)},
      {"RUNS", Runs()},
      {"ZEROS", Bytes(70000, 0)},
      {"MIXED", testdata::Concat({testdata::Text(20000, 3), testdata::RandomBytes(9000, 4), testdata::Text(20000, 3)})},
  };
}

TEST(RoundTrip, StoredAndCompressedData) {
  for (const DataCase& c : DataCases()) {
    for (int method : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(method));
      Entry e = RoundTrip(FileEntry(c.name, c.data, method));
      if (method == 1) {
        EXPECT_LE(e.stats.longestCode, 11u);
      }
    }
  }
}

// 60 KB of repeated text in a few symbols, then random bytes: the block
// passes 64 KB where matches are rare, and the literal costs the lazy parse
// sums over the block must follow it across the gap.
TEST(RoundTrip, BlockPassing64KbWhereNothingMatches) {
  Bytes data;
  const Bytes text = testdata::Text(3000, 12);
  for (int i = 0; i < 20; ++i) data.insert(data.end(), text.begin(), text.end());
  data = testdata::Concat({data, testdata::RandomBytes(30000, 13), text});
  for (int level : {6, 7}) {
    SCOPED_TRACE(level);
    Entry e = FileEntry("GAP.BIN", data);
    e.compress = vexwriter::LevelOptions(level);
    RoundTrip(e);
  }
}

TEST(RoundTrip, CompressionPaysOffOnText) {
  Bytes text = testdata::Text(200000, 5);
  std::vector<Entry> entries{FileEntry("T.TXT", text)};
  auto volumes = Build(entries);
  EXPECT_LT(volumes[0].size(), text.size() / 3);
}

TEST(RoundTrip, ManySmallBlocks) {
  for (std::uint16_t blockSymbols : {1, 2, 7, 100, 4096}) {
    SCOPED_TRACE(blockSymbols);
    Entry e = FileEntry("B.TXT", testdata::Text(30000, 6));
    e.compress.blockSymbols = blockSymbols;
    Entry done = RoundTrip(e);
    std::uint32_t symbols = done.stats.literals;
    for (auto n : done.stats.reuse) symbols += n;
    for (auto n : done.stats.distanceClass) symbols += n;
    EXPECT_EQ(done.stats.blocks, (symbols + blockSymbols - 1) / blockSymbols);
  }
}

// Text, bytes of a small alphabet of their own, text again: the default
// level ends its blocks where the statistics change, so its archive is
// smaller than with blocks of a fixed size.
TEST(RoundTrip, DefaultLevelCutsBlocksWhereStatisticsChange) {
  Bytes other = testdata::RandomBytes(40000, 21);
  for (std::uint8_t& b : other) b = static_cast<std::uint8_t>(0x80 | (b & 0x0F));
  const Bytes data = testdata::Concat({testdata::Text(40000, 22), other, testdata::Text(40000, 23)});
  Entry cut = FileEntry("CUT.BIN", data);
  cut.compress = vexwriter::LevelOptions(vexwriter::kDefaultLevel);
  Entry fixed = cut;
  fixed.compress.blockSymbols = 32766;
  cut = RoundTrip(cut);
  fixed = RoundTrip(fixed);
  EXPECT_GT(cut.stats.blocks, fixed.stats.blocks);
  EXPECT_LT(cut.packedSize, fixed.packedSize);
}

TEST(RoundTrip, SingleSymbolBlocks) {
  // Literals only over a one-byte alphabet: the main code has one used
  // symbol, coded with one bit; the length table has none.
  Entry e = FileEntry("A.TXT", Bytes(5000, 'A'));
  e.compress.literalsOnly = true;
  Entry done = RoundTrip(e);
  EXPECT_EQ(done.stats.literals, 5000u);
  // Also a long text without matches over many blocks.
  Entry text = FileEntry("L.TXT", testdata::Text(40000, 7));
  text.compress.literalsOnly = true;
  text.compress.blockSymbols = 1000;
  RoundTrip(text);
}

// Data that repeats pieces at four distances in turn, so that every recent
// distance slot comes back.
Bytes FourDistancePattern() {
  Bytes base = testdata::RandomBytes(4000, 8);
  Bytes out = base;
  const std::size_t distances[4] = {300, 1000, 2500, 3700};
  std::mt19937 rng(9);
  for (int i = 0; i < 2000; ++i) {
    std::size_t d = distances[rng() % 4];
    int length = 3 + static_cast<int>(rng() % 12);
    for (int k = 0; k < length; ++k) out.push_back(out[out.size() - d]);
    out.push_back(static_cast<std::uint8_t>(rng()));
  }
  return out;
}

TEST(RoundTrip, AllReuseSymbols) {
  for (bool prefer : {false, true}) {
    SCOPED_TRACE(prefer);
    Entry e = FileEntry("R.BIN", FourDistancePattern());
    e.compress.preferReuse = prefer;
    Entry done = RoundTrip(e);
    for (int k = 0; k < 4; ++k) EXPECT_GT(done.stats.reuse[k], 0u) << "reuse symbol " << 256 + k;
  }
}

// Random data with copies placed at a distance of every class 0 to 22.
Bytes EveryDistanceClass() {
  Bytes out = testdata::RandomBytes(3 << 20, 10);
  std::mt19937 rng(11);
  for (int d = 0; d <= 22; ++d) {
    std::uint32_t stored = d <= 1 ? d : (1u << (d - 1)) + static_cast<std::uint32_t>(rng() % (1u << (d - 1)));
    if (stored + 1 > out.size()) stored = static_cast<std::uint32_t>(out.size() - 1);
    for (int k = 0; k < 12; ++k) out.push_back(out[out.size() - (stored + 1)]);
    for (int k = 0; k < 5; ++k) out.push_back(static_cast<std::uint8_t>(rng()));
  }
  return out;
}

TEST(RoundTrip, EveryDistanceClass) {
  Entry e = FileEntry("D.BIN", EveryDistanceClass());
  e.compress.dictionaryParameter = 12;
  Entry done = RoundTrip(e);
  for (int d = 0; d <= 22; ++d) EXPECT_GT(done.stats.distanceClass[d], 0u) << "distance symbol " << 260 + d;
}

TEST(RoundTrip, EveryDictionaryParameterStaysInsideItsDictionary) {
  // A random piece repeated at distance 1500, one repeated at 70000.
  Bytes near = testdata::RandomBytes(1500, 12), far = testdata::RandomBytes(70000, 13);
  Bytes data = testdata::Concat({near, near, near, far, far});
  std::size_t previous = 0;
  for (int p = 0; p <= 12; ++p) {
    SCOPED_TRACE("parameter " + std::to_string(p));
    Entry e = FileEntry("P.BIN", data);
    e.compress.dictionaryParameter = p;
    // A ring of exactly the dictionary size: a match reaching further back
    // would read stale bytes.
    std::vector<Entry> entries{e};
    auto volumes = Build(entries);
    auto archive = reference::Read(volumes, "", 10 + p);
    ASSERT_EQ(archive.files.size(), 1u);
    EXPECT_TRUE(archive.files[0].data == data);
    EXPECT_EQ(archive.files[0].parameter, p);
    std::size_t packed = archive.files[0].packedTotal;
    if (p == 0) {
      EXPECT_GT(packed, data.size() - 100);  // 1 KB: no repeat reachable
    }
    if (p == 1) {
      EXPECT_LT(packed, data.size() - 2700);  // 2 KB: the near repeats
    }
    if (p <= 5) {
      EXPECT_GT(packed, 140000u);  // the far repeat is 70000 back
    }
    if (p >= 7) {
      EXPECT_LT(packed, 75000u);  // 128 KB reaches it
    }
    if (p > 0) {
      EXPECT_LE(packed, previous + 64);  // chance matches in random data vary
    }
    previous = packed;
  }
}

TEST(RoundTrip, SolidArchiveReusesEarlierFiles) {
  Bytes random = testdata::RandomBytes(30000, 14);
  Bytes text = testdata::Text(30000, 15);
  std::vector<Entry> entries{FileEntry("A.BIN", random), FileEntry("B.TXT", text, 0), FileEntry("C.BIN", random),
                             FileEntry("D.TXT", text), FileEntry("E.BIN", testdata::Concat({random, text}))};
  ArchiveOptions options;
  options.solid = true;
  auto volumes = Build(entries, options);
  auto archive = reference::Read(volumes);
  EXPECT_TRUE(archive.mainFlags & 0x8000);
  ASSERT_EQ(archive.files.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_TRUE(archive.files[i].data == entries[i].data) << entries[i].name;
    EXPECT_EQ(archive.files[i].crc, archive.files[i].storedCrc) << entries[i].name;
  }
  // C repeats A, D repeats the stored B, E repeats both: all tiny.
  EXPECT_LT(archive.files[2].packedTotal, 200u);
  EXPECT_LT(archive.files[3].packedTotal, 200u);
  EXPECT_LT(archive.files[4].packedTotal, 400u);
}

TEST(RoundTrip, NonSolidFilesStandAlone) {
  // The same files without the solid flag: each decodes with the dictionary
  // restarted, so C cannot refer to A.
  Bytes random = testdata::RandomBytes(30000, 14);
  std::vector<Entry> entries{FileEntry("A.BIN", random), FileEntry("C.BIN", random)};
  auto volumes = Build(entries);
  auto archive = reference::Read(volumes);
  ASSERT_EQ(archive.files.size(), 2u);
  EXPECT_TRUE(archive.files[1].data == random);
  EXPECT_GT(archive.files[1].packedTotal, 29000u);
}

TEST(RoundTrip, EncryptedStoredAndCompressed) {
  for (int method : {0, 1}) {
    for (std::size_t size : {0, 1, 8, 13, 4096, 4100, 40003}) {
      SCOPED_TRACE("method " + std::to_string(method) + " size " + std::to_string(size));
      Entry e = FileEntry("S.TXT", testdata::Text(size, 16), method);
      e.password = "Open Sesame";
      std::vector<Entry> entries{e};
      auto volumes = Build(entries);
      auto right = reference::Read(volumes, "Open Sesame");
      ASSERT_EQ(right.files.size(), 1u);
      const auto& f = right.files[0];
      EXPECT_TRUE(f.firstFlags & 0x4000);
      EXPECT_EQ(f.packedTotal % 8, 0u);
      EXPECT_TRUE(f.data == e.data);
      EXPECT_EQ(f.crc, f.storedCrc);
      if (size >= 8) {
        auto wrong = reference::Read(volumes, "open sesame");
        ASSERT_EQ(wrong.files.size(), 1u);
        EXPECT_NE(wrong.files[0].crc, wrong.files[0].storedCrc);
      }
    }
  }
}

TEST(RoundTrip, EncryptedDataDoesNotShowThePlainText) {
  Bytes text = testdata::Text(5000, 17);
  Entry e = FileEntry("P.TXT", text, 0);
  e.password = "k";
  std::vector<Entry> entries{e};
  auto volumes = Build(entries);
  const std::string archive(volumes[0].begin(), volumes[0].end());
  EXPECT_EQ(archive.find(std::string(text.begin(), text.begin() + 40)), std::string::npos);
}

}  // namespace

namespace {

// Small inputs of mixed kinds under random settings: every one must decode.
TEST(RoundTrip, RandomSettingsAndInputs) {
  std::mt19937 rng(2024);
  for (int iteration = 0; iteration < 300; ++iteration) {
    const std::size_t size = rng() % 3 == 0 ? rng() % 40 : rng() % 20000;
    Bytes data;
    while (data.size() < size) {
      switch (rng() % 4) {
        case 0: data.push_back(static_cast<std::uint8_t>(rng())); break;
        case 1: data.insert(data.end(), 1 + rng() % 300, static_cast<std::uint8_t>(rng() % 4)); break;
        case 2: {
          Bytes t = testdata::Text(1 + rng() % 500, rng());
          data.insert(data.end(), t.begin(), t.end());
          break;
        }
        default:
          if (!data.empty()) {
            std::size_t from = rng() % data.size(), n = 1 + rng() % 600;
            for (std::size_t k = 0; k < n; ++k) data.push_back(data[from + k % (data.size() - from)]);
          }
      }
    }
    data.resize(size);
    Entry e = FileEntry("R.BIN", data);
    e.compress.dictionaryParameter = static_cast<int>(rng() % 13);
    e.compress.blockSymbols = static_cast<std::uint16_t>(rng() % 2 ? 1 + rng() % 64 : 1 + rng() % 32767);
    e.compress.maxChain = 1 + static_cast<int>(rng() % 64);
    e.compress.optimal = rng() % 3 != 0;
    e.compress.lazy = rng() % 2;
    e.compress.fast = rng() % 3 == 0;
    e.compress.niceLength = 3 + static_cast<std::uint32_t>(rng() % 257);
    e.compress.threads = 1 + static_cast<int>(rng() % 4);
    e.compress.preferReuse = rng() % 4 == 0;
    e.compress.literalsOnly = rng() % 10 == 0;
    if (rng() % 5 == 0) e.password = "pw" + std::to_string(iteration);
    SCOPED_TRACE("iteration " + std::to_string(iteration));
    std::vector<Entry> entries{e};
    auto volumes = Build(entries);
    auto archive = reference::Read(volumes, e.password.value_or(""), 10 + e.compress.dictionaryParameter);
    ASSERT_EQ(archive.files.size(), 1u);
    ASSERT_TRUE(archive.files[0].data == data);
    ASSERT_EQ(archive.files[0].crc, archive.files[0].storedCrc);
  }
}

}  // namespace

namespace {

// The files of the level tests: text with a comment, incompressible data
// (stored, as vexwrite does), the text again (in a solid archive it is all
// matches into the first file), a small encrypted file and an empty one.
std::vector<Entry> LevelEntries(int level, const Bytes& text) {
  std::vector<Entry> entries{FileEntry("A.TXT", text), FileEntry("B.BIN", testdata::RandomBytes(20000, 51)),
                             FileEntry("C.TXT", text), FileEntry("D.TXT", testdata::Text(1000, 52)),
                             FileEntry("E.TXT", {})};
  for (Entry& e : entries) {
    e.compress = vexwriter::LevelOptions(level);
    e.storeWhenSmaller = true;
  }
  entries[0].comment = "first file\r\n";
  entries[3].password = "pw";
  return entries;
}

TEST(RoundTrip, EveryLevelWithSolidVolumesEncryptionAndComments) {
  const Bytes text = testdata::Text(150000, 50);
  std::size_t fastest = 0, best = 0;
  for (int level = 1; level <= vexwriter::kBestLevel; ++level) {
    for (bool solid : {false, true}) {
      SCOPED_TRACE("level " + std::to_string(level) + (solid ? " solid" : ""));
      std::vector<Entry> entries = LevelEntries(level, text);
      ArchiveOptions options;
      options.solid = solid;
      options.volumeSize = 20000;
      options.comment = "level test\r\n";
      auto volumes = Build(entries, options);
      EXPECT_GT(volumes.size(), 2u);
      auto archive = reference::Read(volumes, "pw");
      EXPECT_EQ(archive.comment.value_or(""), "level test\r\n");
      ASSERT_EQ(archive.files.size(), entries.size());
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& f = archive.files[i];
        EXPECT_TRUE(f.data == entries[i].data) << f.name;
        EXPECT_EQ(f.crc, f.storedCrc) << f.name;
        EXPECT_EQ(f.method, entries[i].methodUsed) << f.name;
      }
      EXPECT_EQ(archive.files[0].comment.value_or(""), "first file\r\n");
      EXPECT_EQ(archive.files[0].method, 1);
      EXPECT_EQ(archive.files[1].method, 0);  // random data does not get smaller
      EXPECT_EQ(archive.files[1].packedTotal, 20000u);
      EXPECT_TRUE(archive.files[3].firstFlags & 0x4000);
      if (solid) {
        EXPECT_LT(archive.files[2].packedTotal, 1000u);  // 259-byte matches into A.TXT
      } else {
        EXPECT_GT(archive.files[2].packedTotal, 10000u);
      }
      if (!solid && level == 1) fastest = archive.files[0].packedTotal;
      if (!solid && level == vexwriter::kBestLevel) best = archive.files[0].packedTotal;
    }
  }
  EXPECT_LT(best, fastest * 95 / 100);
}

// Inputs larger than the compressor's window slide it: matches keep their
// distances across the slide, in plain and solid archives.
TEST(RoundTrip, InputLongerThanTheWindow) {
  // Random bytes: only the repeats 301000 bytes back can be matched.
  Bytes piece = testdata::RandomBytes(301000, 54);
  Bytes big;
  while (big.size() < (9u << 20)) big.insert(big.end(), piece.begin(), piece.end());
  for (int level : {1, 4, 7}) {
    SCOPED_TRACE(level);
    std::vector<Entry> entries{FileEntry("SMALL.TXT", testdata::Text(5000, 55)), FileEntry("BIG.TXT", big),
                               FileEntry("AGAIN.TXT", piece)};
    for (Entry& e : entries) e.compress = vexwriter::LevelOptions(level);
    ArchiveOptions options;
    options.solid = true;
    auto volumes = Build(entries, options);
    auto archive = reference::Read(volumes, "", 20);
    ASSERT_EQ(archive.files.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(archive.files[i].data == entries[i].data) << entries[i].name;
    // The repeats at 301000 bytes are found all the way through: only the
    // first copy costs its size.
    EXPECT_LT(archive.files[1].packedTotal, piece.size() + 30000);
    EXPECT_LT(archive.files[2].packedTotal, 1000u);
  }
}

TEST(Compressor, TheOutputDoesNotDependOnTheThreads) {
  // Several segments of text and random data, parsed side by side.
  Bytes data;
  for (std::uint32_t seed = 0; data.size() < (5u << 20); ++seed) {
    Bytes t = testdata::Text(200000 + seed * 1000, 70 + seed);
    data.insert(data.end(), t.begin(), t.end());
    if (seed % 3 == 0) {
      Bytes r = testdata::RandomBytes(5000, seed);
      data.insert(data.end(), r.begin(), r.end());
    }
  }
  for (int level : {1, 4}) {
    SCOPED_TRACE(level);
    vexwriter::CompressOptions one = vexwriter::LevelOptions(level), four = one;
    one.threads = 1;
    four.threads = 4;
    const Bytes a = vexwriter::Compress(data, 0, one), b = vexwriter::Compress(data, 0, four);
    EXPECT_TRUE(a == b);
    std::vector<Entry> entries{FileEntry("D.TXT", data)};
    entries[0].compress = four;
    auto archive = reference::Read(Build(entries), "", 20);
    ASSERT_EQ(archive.files.size(), 1u);
    EXPECT_TRUE(archive.files[0].data == data);
    EXPECT_EQ(archive.files[0].packedTotal, a.size());
  }
}

TEST(Compressor, MemoryIsBoundedByTheSettings) {
  // No size given: the tables for a whole 1 MB dictionary, however long
  // the input turns out to be.
  vexwriter::Compressor fast(vexwriter::LevelOptions(vexwriter::kDefaultLevel));
  EXPECT_LT(fast.MemoryBytes(), 32u << 20);
  vexwriter::Compressor best(vexwriter::LevelOptions(vexwriter::kBestLevel));
  EXPECT_LT(best.MemoryBytes(), 64u << 20);
  // A small file gets small tables.
  vexwriter::Compressor small(vexwriter::LevelOptions(vexwriter::kBestLevel), 3000);
  EXPECT_LT(small.MemoryBytes(), 1u << 20);
}

}  // namespace
