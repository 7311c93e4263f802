// Archive layout of the writer: headers, comments, volumes, prefix, names.
#include <gtest/gtest.h>

#include <cstring>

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

std::uint32_t Get16(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t Get32(const Bytes& b, std::size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }

TEST(Crc, IsTheUncomplementedRegister) {
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(vexwriter::Crc(abc, 3), 0xCADBBE3Du);
  EXPECT_EQ(vexwriter::Crc(abc, 0), 0xFFFFFFFFu);
}

TEST(MainHeader, FieldsAtTheirOffsets) {
  ArchiveOptions options;
  options.creationDate = vexwriter::DosDate(1997, 3, 14);
  options.creationTime = vexwriter::DosTime(15, 9, 26);
  options.authenticity = "Quexor Test Lab";
  std::vector<Entry> entries{FileEntry("A.TXT", testdata::Text(100, 1))};
  auto volumes = Build(entries, options);
  const Bytes& v = volumes[0];
  ASSERT_GT(v.size(), 46u);
  EXPECT_EQ(std::memcmp(v.data() + 7, "**VEX**", 7), 0);
  EXPECT_EQ(v[4], 0);               // type
  EXPECT_EQ(Get16(v, 5), 0x1000u);  // authenticity only: no data-size flag
  EXPECT_EQ(v[17], 0);              // volume number
  EXPECT_EQ(Get16(v, 18), options.creationTime);
  EXPECT_EQ(Get16(v, 20), options.creationDate);
  EXPECT_EQ(v[30], 15);
  EXPECT_EQ(std::string(v.begin() + 31, v.begin() + 46), "Quexor Test Lab");
  EXPECT_EQ(Get16(v, 2), 46u - 4);  // body size
  EXPECT_EQ(Get16(v, 0), reference::CrcRegister(v.data() + 4, 42) & 0xFFFF);
  // 14-bit year field round trip: 1997 -> 17.
  EXPECT_EQ(Get16(v, 20) >> 9, 17u);
}

TEST(FileHeader, FieldsAtTheirOffsets) {
  Entry e = FileEntry("DOCS\\README.TXT", testdata::Text(1000, 2));
  e.date = vexwriter::DosDate(2001, 12, 31);
  e.time = vexwriter::DosTime(23, 59, 58);
  e.attributes = 0x21;
  e.compress.dictionaryParameter = 7;
  std::vector<Entry> entries{e};
  auto volumes = Build(entries);
  const Bytes& v = volumes[0];
  const std::size_t at = 4 + Get16(v, 2);  // after the main header
  EXPECT_EQ(v[at + 4], 1);
  EXPECT_EQ(Get16(v, at + 5), 0x0001u);
  const std::uint32_t packed = Get32(v, at + 7);
  EXPECT_EQ(Get32(v, at + 11), 1000u);
  EXPECT_EQ(Get16(v, at + 15), e.time);
  EXPECT_EQ(Get16(v, at + 17), e.date);
  EXPECT_EQ(Get32(v, at + 19), 0x21u);
  EXPECT_EQ(Get32(v, at + 23), vexwriter::Crc(e.data.data(), e.data.size()));
  EXPECT_EQ(v[at + 27], 1);
  EXPECT_EQ(Get16(v, at + 29), 7u);
  EXPECT_EQ(Get16(v, at + 33), 15u);
  EXPECT_EQ(std::string(v.begin() + at + 35, v.begin() + at + 50), "DOCS\\README.TXT");
  const std::size_t headerEnd = at + 4 + Get16(v, at + 2);
  EXPECT_EQ(headerEnd, at + 50);
  EXPECT_EQ(v.size(), headerEnd + packed);
}

TEST(Entries, DirectoriesDatesAndAttributesComeBack) {
  Entry dir;
  dir.name = "DOCS";
  dir.directory = true;
  dir.attributes = 0;
  dir.date = vexwriter::DosDate(1995, 6, 1);
  Entry file = FileEntry("DOCS\\MANUAL\\CHAPTER1.TXT", testdata::Text(3000, 3));
  file.attributes = 0x01 | 0x20;
  file.date = vexwriter::DosDate(2107, 12, 31);
  file.time = vexwriter::DosTime(0, 0, 2);
  dir.password = "unused";  // directories are never marked encrypted
  Entry hidden = FileEntry("HIDDEN.SYS", Bytes(10, 7), 0);
  hidden.attributes = 0x02 | 0x04;
  std::vector<Entry> entries{dir, file, hidden};
  auto archive = reference::Read(Build(entries));
  ASSERT_EQ(archive.files.size(), 3u);
  EXPECT_EQ(archive.files[0].name, "DOCS");
  EXPECT_EQ(archive.files[0].attributes, 0x10u);
  EXPECT_EQ(archive.files[0].size, 0u);
  EXPECT_EQ(archive.files[0].storedCrc, 0xFFFFFFFFu);
  EXPECT_EQ(archive.files[0].date, dir.date);
  EXPECT_EQ(archive.files[0].firstFlags, 0x0001);
  EXPECT_EQ(archive.files[1].name, "DOCS\\MANUAL\\CHAPTER1.TXT");
  EXPECT_EQ(archive.files[1].attributes, 0x21u);
  EXPECT_EQ(archive.files[1].date, file.date);
  EXPECT_EQ(archive.files[1].time, file.time);
  EXPECT_EQ(archive.files[2].attributes, 0x06u);
  EXPECT_EQ(archive.files[2].method, 0);
}

TEST(Comments, MainAndFileCommentsDecode) {
  const std::string ansi = "\x1b[1;33mWARNING\x1b[0m\r\nline two\ttab\r\n";
  std::string repetitive;
  for (int i = 0; i < 200; ++i) repetitive += "Comment line " + std::to_string(i % 7) + " of the archive.\r\n";
  std::string allBytes;
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  ArchiveOptions options;
  options.comment = ansi;
  options.authenticity = "Someone";
  std::vector<Entry> entries{FileEntry("A.TXT", testdata::Text(500, 4)), FileEntry("B.TXT", testdata::Text(500, 5)),
                             FileEntry("C.TXT", {}), FileEntry("D.TXT", Bytes(3, 1))};
  entries[0].comment = repetitive.substr(0, 3500);
  entries[1].comment = allBytes;
  entries[2].comment = "";
  auto archive = reference::Read(Build(entries, options));
  EXPECT_TRUE(archive.mainFlags & 0x0002);
  EXPECT_EQ(archive.comment.value_or("<none>"), ansi);
  EXPECT_EQ(archive.authenticity, "Someone");
  ASSERT_EQ(archive.files.size(), 4u);
  EXPECT_EQ(archive.files[0].comment.value_or("<none>"), repetitive.substr(0, 3500));
  EXPECT_EQ(archive.files[1].comment.value_or("<none>"), allBytes);
  EXPECT_EQ(archive.files[2].comment.value_or("<none>"), "");
  EXPECT_FALSE(archive.files[3].comment.has_value());
  EXPECT_TRUE(archive.files[0].firstFlags & 0x0002);
  EXPECT_FALSE(archive.files[3].firstFlags & 0x0002);
}

TEST(Comments, RepeatsAreCodedAsCopies) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "the same line again\r\n";
  auto packed = vexwriter::CompressComment(text);
  EXPECT_LT(packed.size(), text.size() / 5);
  EXPECT_EQ(reference::DecodeComment(packed.data(), packed.size()), text);
  // The reader cuts a text that is longer than its room to room - 1.
  EXPECT_EQ(reference::DecodeComment(packed.data(), packed.size(), 50), text.substr(0, 49));
}

TEST(Comments, TextThatCannotFitTheReadersBufferIsCut) {
  Bytes random = testdata::RandomBytes(32767, 18);
  std::string text(random.begin(), random.end());
  auto packed = vexwriter::CompressComment(text);
  EXPECT_LE(packed.size(), 4093u * 4);
  std::string decoded = reference::DecodeComment(packed.data(), packed.size());
  EXPECT_GT(decoded.size(), 10000u);
  EXPECT_EQ(decoded, text.substr(0, decoded.size()));
}

TEST(Volumes, SplitAtTheChosenSize) {
  for (bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted);
    ArchiveOptions options;
    options.volumeSize = 10000;
    options.comment = "first volume only";
    options.authenticity = "every volume";
    std::vector<Entry> entries{FileEntry("A.BIN", testdata::RandomBytes(15000, 6)),
                               FileEntry("B.TXT", testdata::Text(60000, 7)),
                               FileEntry("C.BIN", testdata::RandomBytes(25000, 8), 0), FileEntry("D.TXT", {})};
    if (encrypted)
      for (Entry& e : entries) e.password = "vol";
    auto volumes = Build(entries, options);
    ASSERT_GE(volumes.size(), 5u);
    for (const Bytes& v : volumes) EXPECT_LE(v.size(), 10000u);
    auto archive = reference::Read(volumes, encrypted ? "vol" : "");
    ASSERT_EQ(archive.files.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_TRUE(archive.files[i].data == entries[i].data) << entries[i].name;
      EXPECT_EQ(archive.files[i].crc, archive.files[i].storedCrc) << entries[i].name;
    }
    EXPECT_TRUE(archive.mainFlags & 0x0800);
    ASSERT_EQ(archive.volumeNumbers.size(), volumes.size());
    for (std::size_t i = 0; i < volumes.size(); ++i) EXPECT_EQ(archive.volumeNumbers[i], static_cast<int>(i));
    // A.BIN spans volumes: first part "continues", last part "continued".
    EXPECT_GT(archive.files[0].parts, 1);
    EXPECT_EQ(archive.files[0].firstFlags & 0x3000, 0x2000);
    EXPECT_EQ(archive.files[0].lastFlags & 0x3000, 0x1000);
    // Every volume repeats the authenticity text; the comment is only in the first.
    for (std::size_t i = 1; i < volumes.size(); ++i) {
      auto alone = reference::Read({volumes[i]});
      EXPECT_EQ(alone.authenticity, "every volume");
      EXPECT_FALSE(alone.comment.has_value());
      EXPECT_EQ(alone.mainFlags & 0x0802, 0x0800);
    }
  }
}

TEST(Volumes, TinyVolumesStillMakeProgress) {
  ArchiveOptions options;
  options.volumeSize = 20;  // smaller than any header
  std::vector<Entry> entries{FileEntry("A.TXT", testdata::Text(30, 9), 0)};
  auto volumes = Build(entries, options);
  EXPECT_EQ(volumes.size(), 30u);
  auto archive = reference::Read(volumes);
  ASSERT_EQ(archive.files.size(), 1u);
  EXPECT_TRUE(archive.files[0].data == entries[0].data);
}

TEST(Volumes, OneVolumeWhenEverythingFits) {
  ArchiveOptions options;
  options.volumeSize = 1 << 20;
  std::vector<Entry> entries{FileEntry("A.TXT", testdata::Text(3000, 9))};
  auto volumes = Build(entries, options);
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_EQ(Get16(volumes[0], 5) & 0x0800, 0u);
}

TEST(Volumes, Names) {
  struct Case {
    const char* first;
    int index;
    const char* expected;
  } cases[] = {
      // clang-format off
      {"X.VEX", 0, "X.VEX"},   {"X.VEX", 1, "X.V00"},   {"X.VEX", 2, "X.V01"},
      {"X.VEX", 100, "X.V99"}, {"X.VEX", 101, "X.100"}, {"X.VEX", 102, "X.101"},
      {"dir.d/SET.EXE", 1, "dir.d/SET.V00"},            {"NOEXT", 1, "NOEXT.V00"},
      // clang-format on
  };
  for (const Case& c : cases)
    EXPECT_EQ(vexwriter::VolumeName(c.first, c.index), c.expected) << c.first << " " << c.index;
}

TEST(SelfExtractor, PrefixBeforeTheMainHeader) {
  // 100 KB of code that contains the signature with a header that does not
  // check out: the reader must pass over it.
  Bytes prefix = testdata::RandomBytes(100 * 1024, 10);
  std::memcpy(prefix.data() + 5000, "**VEX**", 7);
  ArchiveOptions options;
  options.prefix = prefix;
  std::vector<Entry> entries{FileEntry("A.TXT", testdata::Text(5000, 11))};
  auto volumes = Build(entries, options);
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), volumes[0].begin()));
  auto archive = reference::Read(volumes);
  EXPECT_TRUE(archive.found);
  EXPECT_EQ(archive.mainHeaderOffset, prefix.size());
  ASSERT_EQ(archive.files.size(), 1u);
  EXPECT_TRUE(archive.files[0].data == entries[0].data);
}

TEST(HeaderCrc, DamagedHeaderEndsTheArchive) {
  std::vector<Entry> entries{FileEntry("A.TXT", testdata::Text(500, 12)), FileEntry("B.TXT", testdata::Text(500, 13))};
  auto volumes = Build(entries);
  auto good = reference::Read(volumes);
  ASSERT_EQ(good.files.size(), 2u);
  EXPECT_EQ(good.brokenHeaders, 0);
  // Change one byte of the second file's name.
  const std::string archive(volumes[0].begin(), volumes[0].end());
  volumes[0][archive.find("B.TXT")] = 'X';
  auto damaged = reference::Read(volumes);
  EXPECT_EQ(damaged.files.size(), 1u);
  EXPECT_EQ(damaged.brokenHeaders, 1);
}

TEST(Entries, CrcOverrideAndUnknownMethodAreWrittenAsAsked) {
  Entry wrong = FileEntry("W.TXT", testdata::Text(100, 14));
  wrong.crcOverride = 0x12345678;
  Entry odd = FileEntry("M.BIN", Bytes(20, 9), 5);
  std::vector<Entry> entries{wrong, odd};
  auto archive = reference::Read(Build(entries));
  ASSERT_EQ(archive.files.size(), 2u);
  EXPECT_EQ(archive.files[0].storedCrc, 0x12345678u);
  EXPECT_TRUE(archive.files[0].data == wrong.data);
  EXPECT_EQ(archive.files[1].method, 5);
  EXPECT_EQ(archive.files[1].packedTotal, 20u);
}

TEST(BadInput, IsRefusedWithAMessage) {
  struct Case {
    const char* what;
    Entry entry;
    ArchiveOptions options;
  };
  std::vector<Case> cases;
  cases.push_back({"no name", FileEntry("", {1}), {}});
  Entry bigDictionary = FileEntry("A", {1});
  bigDictionary.compress.dictionaryParameter = 13;
  cases.push_back({"dictionary 13", bigDictionary, {}});
  Entry longPassword = FileEntry("A", {1});
  longPassword.password = std::string(57, 'p');
  cases.push_back({"57-character password", longPassword, {}});
  Entry emptyPassword = FileEntry("A", {1});
  emptyPassword.password = "";
  cases.push_back({"empty password", emptyPassword, {}});
  Entry tabPassword = FileEntry("A", {1});
  tabPassword.password = "a\tb";
  cases.push_back({"unprintable password", tabPassword, {}});
  Entry dirWithData = FileEntry("D", {1});
  dirWithData.directory = true;
  cases.push_back({"directory with data", dirWithData, {}});
  Entry longName = FileEntry(std::string(65505, 'N'), {1});  // body of 31 + 65505 bytes > 65535
  cases.push_back({"header too long", longName, {}});
  ArchiveOptions longAuthenticity;
  longAuthenticity.authenticity = std::string(256, 'a');
  cases.push_back({"authenticity of 256", FileEntry("A", {1}), longAuthenticity});
  for (Case& c : cases) {
    std::vector<Entry> entries{c.entry};
    std::vector<Bytes> volumes;
    std::string error;
    EXPECT_FALSE(vexwriter::BuildArchive(c.options, entries, volumes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(volumes.empty()) << c.what;
  }
  // The largest header body, 65535 bytes, still goes.
  std::vector<Entry> largest{FileEntry(std::string(65504, 'N'), {1})};
  std::vector<Bytes> volumes;
  std::string error;
  EXPECT_TRUE(vexwriter::BuildArchive({}, largest, volumes, error)) << error;
}

}  // namespace
