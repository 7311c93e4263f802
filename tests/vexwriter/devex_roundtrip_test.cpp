// Writer output read by DEVEX's decoder library in process: every feature
// of the writer must decode cleanly there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "library_reader.h"
#include "test_data.h"
#include "tools/vexwriter/vexwriter.h"
#include "writer_entries.h"

namespace {

namespace fs = std::filesystem;
using testdata::Bytes;
using testdata::FileEntry;
using vexwriter::ArchiveOptions;
using vexwriter::Entry;

Bytes ClassesUpTo1MB() {
  Bytes out = testdata::RandomBytes(1100000, 21);
  std::mt19937 rng(22);
  for (int d = 0; d <= 20; ++d) {
    std::uint32_t stored = d <= 1 ? d : (1u << (d - 1)) + static_cast<std::uint32_t>(rng() % (1u << (d - 1)));
    if (stored > (1u << 20) - 2) stored = (1u << 20) - 2;
    for (int k = 0; k < 12; ++k) out.push_back(out[out.size() - (stored + 1)]);
    for (int k = 0; k < 5; ++k) out.push_back(static_cast<std::uint8_t>(rng()));
  }
  return out;
}

Bytes FourDistances() {
  Bytes out = testdata::RandomBytes(4000, 23);
  const std::size_t distances[4] = {300, 1000, 2500, 3700};
  std::mt19937 rng(24);
  for (int i = 0; i < 3000; ++i) {
    std::size_t d = distances[rng() % 4];
    for (int k = 0, n = 3 + static_cast<int>(rng() % 12); k < n; ++k) out.push_back(out[out.size() - d]);
    out.push_back(static_cast<std::uint8_t>(rng()));
  }
  return out;
}

// One entry of every kind the writer makes.
std::vector<Entry> FeatureEntries() {
  std::vector<Entry> entries;
  entries.push_back(FileEntry("TEXT.TXT", testdata::Text(150000, 20)));
  entries.push_back(FileEntry("STORED.BIN", testdata::RandomBytes(40000, 25), 0));
  entries.push_back(FileEntry("EMPTY.TXT", {}));
  Entry dir;
  dir.name = "DOCS";
  dir.directory = true;
  dir.attributes = 0;
  entries.push_back(dir);
  entries.push_back(FileEntry("DOCS\\README.TXT", testdata::Text(5000, 26)));
  Entry reuse = FileEntry("REUSE.BIN", FourDistances());
  reuse.compress.preferReuse = true;
  entries.push_back(reuse);
  Entry blocks = FileEntry("BLOCKS.TXT", testdata::Text(40000, 27));
  blocks.compress.blockSymbols = 50;
  entries.push_back(blocks);
  // One symbol per block: every table has a single used symbol, often a match.
  Entry perSymbol = FileEntry("ONEBLOCK.TXT", testdata::Text(6000, 27));
  perSymbol.compress.blockSymbols = 1;
  entries.push_back(perSymbol);
  Entry single = FileEntry("AAAA.TXT", Bytes(3000, 'A'));
  single.compress.literalsOnly = true;
  entries.push_back(single);
  Entry classes = FileEntry("CLASSES.BIN", ClassesUpTo1MB());
  classes.compress.dictionaryParameter = 10;
  entries.push_back(classes);
  Bytes repeated = testdata::Concat({testdata::RandomBytes(3000, 28), testdata::Text(20000, 29)});
  repeated = testdata::Concat({repeated, repeated});
  for (int p = 0; p <= 10; ++p) {
    Entry e = FileEntry("DICT" + std::to_string(p) + ".BIN", repeated);
    e.compress.dictionaryParameter = p;
    entries.push_back(e);
  }
  return entries;
}

class DevexRoundTrip : public ::testing::Test {
 protected:
  // A directory of its own for the archives and their volumes.
  void SetUp() override {
    std::random_device seed;
    std::mt19937 rng(seed());
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
      char name[32];
      std::snprintf(name, sizeof name, "/tmp/VW%06X", static_cast<unsigned>(rng() & 0xFFFFFF));
      if (mkdir(name, 0700) == 0) dir_ = name;
    }
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const ArchiveOptions& options, std::vector<Entry>& entries) {
    std::string error;
    ASSERT_TRUE(vexwriter::WriteArchive(dir_ + "/" + name, options, entries, error)) << error;
  }

  // Every entry decodes whole with its stored CRC.
  libread::Archive ExpectReadsClean(const std::string& archive, std::size_t entries, const std::string& password = "") {
    libread::Archive a = libread::Read(dir_ + "/" + archive, password);
    EXPECT_TRUE(a.opened);
    EXPECT_FALSE(a.damaged);
    EXPECT_EQ(a.entries.size(), entries);
    EXPECT_EQ(libread::CountOk(a), static_cast<int>(entries));
    return a;
  }

  // The decoded data of the entry named name.
  static Bytes Data(const libread::Archive& a, const std::string& name) {
    for (const libread::Entry& e : a.entries)
      if (e.name == name) return e.data;
    ADD_FAILURE() << "no entry " << name;
    return {};
  }

  std::string dir_;
};

TEST_F(DevexRoundTrip, EveryKindOfEntryTestsAndExtracts) {
  std::vector<Entry> entries = FeatureEntries();
  Write("FEATURES.VEX", {}, entries);
  libread::Archive a = ExpectReadsClean("FEATURES.VEX", entries.size());
  for (std::size_t i = 0; i < entries.size() && i < a.entries.size(); ++i) {
    const Entry& e = entries[i];
    EXPECT_EQ(a.entries[i].name, e.name);
    if (e.directory) {
      EXPECT_TRUE(a.entries[i].directory) << e.name;
      continue;
    }
    EXPECT_TRUE(a.entries[i].data == e.data) << e.name;
  }
}

TEST_F(DevexRoundTrip, SolidArchive) {
  std::vector<Entry> entries = FeatureEntries();
  entries.push_back(FileEntry("AGAIN.BIN", entries[entries.size() - 3].data));  // repeats DICT8.BIN
  ArchiveOptions options;
  options.solid = true;
  Write("SOLID.VEX", options, entries);
  // AGAIN.BIN is coded as long matches into an earlier file.
  const vexwriter::CompressStats& again = entries.back().stats;
  EXPECT_LT(again.literals, 50u);
  EXPECT_LT(again.blocks, 2u);
  ExpectReadsClean("SOLID.VEX", entries.size());
}

TEST_F(DevexRoundTrip, CommentsAndAuthenticity) {
  ArchiveOptions options;
  options.comment = "\x1b[1;33mWARNING\x1b[0m main comment\r\n";
  options.authenticity = "Quexor Test Lab";
  options.creationDate = vexwriter::DosDate(1996, 7, 4);
  std::vector<Entry> entries{FileEntry("A.TXT", testdata::Text(2000, 30)), FileEntry("B.TXT", testdata::Text(50, 31))};
  entries[0].comment = "a file comment\r\n";
  Write("NOTES.VEX", options, entries);
  libread::Archive a = ExpectReadsClean("NOTES.VEX", 2);
  EXPECT_EQ(a.comment, options.comment);
  ASSERT_EQ(a.entries.size(), 2u);
  EXPECT_EQ(a.entries[0].comment, "a file comment\r\n");
  EXPECT_EQ(a.entries[1].comment, "");
  EXPECT_EQ(a.authenticity, "Quexor Test Lab");
  EXPECT_EQ(a.creation >> 16, vexwriter::DosDate(1996, 7, 4));
  EXPECT_TRUE(Data(a, "A.TXT") == entries[0].data);
}

TEST_F(DevexRoundTrip, MultiVolumeArchive) {
  for (bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted);
    std::vector<Entry> entries{FileEntry("A.TXT", testdata::Text(200000, 32)),
                               FileEntry("B.BIN", testdata::RandomBytes(30000, 33), 0),
                               FileEntry("C.TXT", testdata::Text(100000, 34))};
    if (encrypted)
      for (Entry& e : entries) e.password = "split";
    ArchiveOptions options;
    options.volumeSize = 16000;
    Write("MULTI.VEX", options, entries);
    ASSERT_TRUE(fs::exists(dir_ + "/MULTI.V03"));
    libread::Archive a = ExpectReadsClean("MULTI.VEX", entries.size(), encrypted ? "split" : "");
    for (const Entry& e : entries) EXPECT_TRUE(Data(a, e.name) == e.data) << e.name;
  }
}

// A volume that fills up at the end of a file: the reader changes volume only
// inside a file, so every later file must still be reached.
TEST_F(DevexRoundTrip, VolumesThatFillBetweenFiles) {
  for (bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted);
    std::vector<Entry> entries;
    for (int i = 0; i < 300; ++i)
      entries.push_back(FileEntry("F" + std::to_string(i) + ".TXT", testdata::Text(100, 70 + i), 0));
    entries.push_back(FileEntry("DIR", {}));
    entries.back().directory = true;
    entries.push_back(FileEntry("LAST.TXT", testdata::Text(100, 69), 0));
    if (encrypted)
      for (Entry& e : entries) e.password = "fill";
    ArchiveOptions options;
    options.volumeSize = 8000;
    Write("FILL.VEX", options, entries);
    ASSERT_TRUE(fs::exists(dir_ + "/FILL.V02"));
    libread::Archive a = ExpectReadsClean("FILL.VEX", entries.size(), encrypted ? "fill" : "");
    for (const Entry& e : entries) {
      if (!e.directory) {
        EXPECT_TRUE(Data(a, e.name) == e.data) << e.name;
      }
    }
    for (int v = 0; fs::exists(dir_ + "/" + vexwriter::VolumeName("FILL.VEX", v)); ++v) {
      EXPECT_LE(fs::file_size(dir_ + "/" + vexwriter::VolumeName("FILL.VEX", v)), 8000u);
      fs::remove(dir_ + "/" + vexwriter::VolumeName("FILL.VEX", v));
    }
  }
}

TEST_F(DevexRoundTrip, SelfExtractorPrefix) {
  ArchiveOptions options;
  options.prefix = testdata::RandomBytes(100 * 1024, 35);
  options.prefix[0] = 'M';
  options.prefix[1] = 'Z';
  std::vector<Entry> entries{FileEntry("A.TXT", testdata::Text(20000, 36))};
  Write("SETUP.EXE", options, entries);
  ExpectReadsClean("SETUP.EXE", 1);
}

TEST_F(DevexRoundTrip, EncryptedFiles) {
  const std::string longest(56, 'k');  // the longest password DEVEX takes
  struct Case {
    bool solid;
    std::string password;
  } cases[] = {{false, "Open Sesame"}, {true, "Open Sesame"}, {false, longest}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password + (c.solid ? " solid" : ""));
    std::vector<Entry> entries{FileEntry("A.TXT", testdata::Text(70000, 37)),
                               FileEntry("B.BIN", testdata::RandomBytes(5003, 38), 0),
                               FileEntry("C.TXT", testdata::Text(13, 39))};
    for (Entry& e : entries) e.password = c.password;
    ArchiveOptions options;
    options.solid = c.solid;
    Write("SECRET.VEX", options, entries);
    ExpectReadsClean("SECRET.VEX", entries.size(), c.password);
    libread::Archive wrong = libread::Read(dir_ + "/SECRET.VEX", "x" + c.password.substr(1));
    EXPECT_EQ(wrong.entries.size(), 3u);
    EXPECT_EQ(libread::CountOk(wrong), 0);
  }
}

// Machine code: the first bytes of this test program.
Bytes ProgramBytes(std::size_t n) {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  Bytes b(n);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n));
  b.resize(static_cast<std::size_t>(in.gcount()));
  return b;
}

TEST_F(DevexRoundTrip, EveryLevelWithSolidVolumesEncryptionAndComments) {
  const Bytes text = testdata::Text(120000, 60);
  const Bytes program = ProgramBytes(200000);
  ASSERT_EQ(program.size(), 200000u);
  for (int level = 1; level <= vexwriter::kBestLevel; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    std::vector<Entry> entries{FileEntry("A.TXT", text), FileEntry("B.BIN", testdata::RandomBytes(9000, 61)),
                               FileEntry("C.TXT", testdata::Concat({text, testdata::Text(3000, 62)})),
                               FileEntry("D.EXE", program)};
    for (Entry& e : entries) {
      e.compress = vexwriter::LevelOptions(level);
      e.storeWhenSmaller = true;
      e.password = "level";
    }
    entries[0].comment = "a file comment\r\n";
    ArchiveOptions options;
    options.solid = level % 2 == 1;
    options.volumeSize = 15000;
    options.comment = "main comment\r\n";
    Write("LEVEL.VEX", options, entries);
    EXPECT_EQ(entries[1].methodUsed, 0);
    EXPECT_EQ(entries[3].methodUsed, 1);
    libread::Archive a = ExpectReadsClean("LEVEL.VEX", 4, "level");
    EXPECT_EQ(a.comment, "main comment\r\n");
    ASSERT_EQ(a.entries.size(), 4u);
    EXPECT_EQ(a.entries[0].comment, "a file comment\r\n");
    for (const Entry& e : entries) EXPECT_TRUE(Data(a, e.name) == e.data) << e.name;
    for (int v = 0; fs::exists(dir_ + "/" + vexwriter::VolumeName("LEVEL.VEX", v)); ++v)
      fs::remove(dir_ + "/" + vexwriter::VolumeName("LEVEL.VEX", v));
  }
}

}  // namespace
