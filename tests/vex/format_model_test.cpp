// Format checks against a model written from the format rules alone: code
// assignment by the length sort, table streams with every length-code
// shape, all symbol kinds with their bases and the four recent distances,
// chunk ends, the comment context table, the header search, volume names,
// and the dictionary memory end to end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "in_process.h"
#include "vex/decoder/decoder.h"
#include "vex/decoder/huffman.h"
#include "vex/reader.h"
#include "vex_fixture.h"

namespace vextest {
namespace {

// ---- model of the code tables ------------------------------------------

void ModelSort(std::vector<std::uint8_t>& len, std::vector<std::uint16_t>& sym, int left, int right) {
  auto swapAt = [&](int a, int b) {
    std::swap(len[a], len[b]);
    std::swap(sym[a], sym[b]);
  };
  int i = left, j = right;
  std::uint8_t pivot = len[right];
  do {
    while (len[i] > pivot) ++i;
    while (len[j] < pivot) --j;
    if (i <= j) {
      swapAt(i, j);
      ++i;
      --j;
    }
  } while (i < j);
  if (left < j) {
    if (left < j - 1) ModelSort(len, sym, left, j);
    else if (len[left] < len[j]) swapAt(left, j);
  }
  if (i < right) {
    if (i < right - 1) ModelSort(len, sym, i, right);
    else if (len[i] < len[right]) swapAt(i, right);
  }
}

// Builds table (2^bits entries, contents kept where not filled); lengths of
// a lone symbol become 1. False when over-full.
bool ModelMakeTable(int bits, int count, std::vector<std::uint8_t>& lengths, std::vector<std::uint16_t>& table) {
  std::vector<std::uint8_t> sorted(lengths.begin(), lengths.begin() + count + 1);
  std::vector<std::uint16_t> symbols(count + 1);
  for (int k = 0; k <= count; ++k) symbols[k] = static_cast<std::uint16_t>(k);
  if (count != 0) ModelSort(sorted, symbols, 0, count);
  sorted.push_back(0);
  int used = 0;
  while (sorted[used] != 0) ++used;
  if (used < 2) {
    lengths[symbols[0]] = 1;
    if (used == 0) used = 1;
  }
  std::uint32_t pos = 0, full = 1u << bits;
  for (int k = used - 1; k >= 0 && pos < full; --k) {
    std::uint32_t w = 1u << (bits - sorted[k]);
    if (pos + w > full) return false;
    for (std::uint32_t e = 0; e < w; ++e) table[pos + e] = symbols[k];
    pos += w;
  }
  return true;
}

// The code of every symbol of a table as the model assigns it.
struct ModelCode {
  std::vector<std::uint8_t> bits;   // bits a symbol takes when decoded
  std::vector<std::uint32_t> code;  // its bits, first bit most significant
  void Put(BitStream& out, int s) const {
    ASSERT_GT(bits[s], 0) << s;
    out.Put(code[s], bits[s]);
  }
};

ModelCode CodeOf(int tableBits, int count, std::vector<std::uint8_t> lengths) {
  std::vector<std::uint16_t> table(1u << tableBits, 0xFFFF);
  EXPECT_TRUE(ModelMakeTable(tableBits, count, lengths, table));
  ModelCode c;
  c.bits.assign(count + 1, 0);
  c.code.assign(count + 1, 0);
  for (int s = 0; s <= count; ++s) {
    for (std::uint32_t e = 0; e < table.size(); ++e) {
      if (table[e] == s && lengths[s] != 0) {
        c.bits[s] = lengths[s];
        c.code[s] = e >> (tableBits - lengths[s]);
        break;
      }
    }
  }
  return c;
}

// Writes a table: count field (may exceed the alphabet), base, top, the
// pre-lengths, then the lengths as differences mod top with zero runs.
// Nonzero lengths must lie in lowBase+1 .. lowBase+top-1.
void WriteTable(BitStream& out, const std::vector<std::uint8_t>& lengths, int countField, int lowBase, int top,
                const std::vector<std::uint8_t>& pre, std::mt19937& rng) {
  int count = static_cast<int>(lengths.size()) - 1;
  out.Put(static_cast<std::uint32_t>(countField), 9);
  out.Put(static_cast<std::uint32_t>(lowBase), 4);
  out.Put(static_cast<std::uint32_t>(top), 4);
  for (int i = 0; i <= top; ++i) out.Put(pre[i], 3);
  ModelCode preCode = CodeOf(7, top, pre);
  std::vector<int> diff(count + 1);
  int previous = 0;
  for (int i = 0; i <= count; ++i) {
    int value = lengths[i] ? lengths[i] - lowBase : 0;
    diff[i] = ((value - previous) % top + top) % top;
    previous = value;
  }
  int i = 0;
  while (i <= count) {
    int zeros = 0;
    while (i + zeros <= count && diff[i + zeros] == 0 && zeros < 19) ++zeros;
    if (zeros >= 4 && rng() % 4 != 0) {
      // A run; at the end it may reach past the last symbol.
      int run = zeros;
      if (i + zeros > count && run < 19) run += static_cast<int>(rng() % (20 - run));
      preCode.Put(out, top);
      out.Put(static_cast<std::uint32_t>(run - 4), 4);
      i += zeros;
    } else {
      preCode.Put(out, diff[i]);
      ++i;
    }
  }
}

// Random lengths (minLen..maxLen, some zero) forming a code that is not over-full.
std::vector<std::uint8_t> RandomLengths(int count, int minLen, int maxLen, std::mt19937& rng,
                                        std::vector<int> mustHave = {}) {
  for (;;) {
    std::vector<std::uint8_t> l(count + 1, 0);
    std::uint32_t kraft = 0;
    for (int s = 0; s <= count; ++s) {
      bool must = std::find(mustHave.begin(), mustHave.end(), s) != mustHave.end();
      if (!must && rng() % 5 == 0) continue;
      l[s] = static_cast<std::uint8_t>(minLen + rng() % (maxLen - minLen + 1));
      kraft += 1u << (11 - l[s]);
    }
    if (kraft <= 2048) return l;
  }
}

TEST(HuffmanCodeModel, CodesFollowTheLengthSort) {
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    int bits = round % 3 == 0 ? 7 : 11;
    int count = bits == 7 ? static_cast<int>(rng() % 16) : static_cast<int>(rng() % 283);
    int maxLen = bits == 7 ? 7 : 11;
    std::vector<std::uint8_t> lengths(vex::kMainSymbols + 2, 0);
    int shape = static_cast<int>(rng() % 4);  // 0: many equal lengths, 1: any, 2: one used, 3: none used
    for (int s = 0; s <= count; ++s) {
      if (shape == 0) lengths[s] = static_cast<std::uint8_t>(rng() % 3 == 0 ? 0 : maxLen - rng() % 2);
      if (shape == 1) lengths[s] = static_cast<std::uint8_t>(rng() % (maxLen + 1));
    }
    if (shape == 2) lengths[rng() % (count + 1)] = static_cast<std::uint8_t>(1 + rng() % maxLen);
    std::vector<std::uint8_t> modelLengths(lengths.begin(), lengths.begin() + count + 1);
    std::vector<std::uint16_t> modelTable(1u << bits);
    for (auto& e : modelTable) e = static_cast<std::uint16_t>(rng() & 0x1FF);
    std::vector<std::uint16_t> table = modelTable;
    bool expected = ModelMakeTable(bits, count, modelLengths, modelTable);
    bool got = vex::MakeTable(bits, count, lengths.data(), table.data());
    ASSERT_EQ(got, expected) << "round " << round;
    ASSERT_EQ(table, modelTable) << "round " << round;
    ASSERT_TRUE(std::equal(modelLengths.begin(), modelLengths.end(), lengths.begin())) << "round " << round;
  }
}

// ---- model of the decoder ------------------------------------------------

struct ModelStream {
  BitStream bits;
  Bytes out;
  std::vector<std::uint32_t> symbolEnds;  // output size after each main symbol
  std::uint32_t recent[4] = {0, 0, 0, 0};
  std::uint32_t newest = 0;

  void Literal(const ModelCode& main, std::uint8_t b) {
    main.Put(bits, b);
    out.push_back(b);
    symbolEnds.push_back(static_cast<std::uint32_t>(out.size()));
  }
  void Copy(std::uint32_t value, std::uint32_t length) {
    std::size_t from = out.size() - value - 1;
    for (std::uint32_t k = 0; k < length; ++k) out.push_back(out[from + k]);
    symbolEnds.push_back(static_cast<std::uint32_t>(out.size()));
  }
  void Reuse(const ModelCode& main, const ModelCode& len, int k, int l) {
    main.Put(bits, 256 + k);
    std::uint32_t value = recent[(newest - k) & 3];
    for (int j = k; j >= 1; --j) recent[(newest - j) & 3] = recent[(newest - j + 1) & 3];
    recent[newest] = value;
    len.Put(bits, l);
    Copy(value, static_cast<std::uint32_t>(l) + (k <= 1 ? 2 : 3));
  }
  void NewDistance(const ModelCode& main, const ModelCode& len, std::uint32_t value, int l) {
    int d = 0;
    if (value <= 1) {
      d = static_cast<int>(value);
    } else {
      while ((1u << d) <= value) ++d;  // 2^(d-1) <= value < 2^d
    }
    main.Put(bits, 260 + d);
    if (d > 1) bits.Put(value - (1u << (d - 1)), d - 1);
    newest = (newest + 1) & 3;
    recent[newest] = value;
    len.Put(bits, l);
    std::uint32_t base = value <= 255 ? 2 : value <= 8191 ? 3 : 4;
    Copy(value, static_cast<std::uint32_t>(l) + base);
  }
};

Bytes OneFileArchive(const Bytes& stream, const Bytes& expected, bool solid = false) {
  MainHeaderSpec m;
  if (solid) m.flags = 0x8000;
  Bytes archive = MainHeader(m);
  FileHeaderSpec f;
  f.name = "OUT.BIN";
  f.size = static_cast<std::uint32_t>(expected.size());
  f.crc = Crc(expected);
  f.data = stream;
  Bytes file = FileHeader(f);
  archive.insert(archive.end(), file.begin(), file.end());
  return archive;
}

// Chunk sizes as the rules give them: each chunk ends at the first symbol
// boundary at or after min(32509, bytes left).
std::vector<std::uint32_t> ModelChunks(const std::vector<std::uint32_t>& ends) {
  std::vector<std::uint32_t> chunks;
  std::uint32_t total = ends.empty() ? 0 : ends.back();
  std::uint32_t done = 0;
  std::size_t k = 0;
  while (done < total) {
    std::uint32_t limit = std::min<std::uint32_t>(32509, total - done);
    while (ends[k] - done < limit) ++k;
    chunks.push_back(ends[k] - done);
    done = ends[k];
    ++k;
  }
  return chunks;
}

// Random blocks of literals, reuses and new distances of every class the
// output allows, over tables sent with every top, base and run shape.
TEST(DecoderModel, RandomStreamsMatchTheModel) {
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed);
    ModelStream m;
    int block = 0;
    while (m.out.size() < 300000) {
      // Main lengths 8..11 (all symbols usable), length lengths 7..11.
      int lowBase = static_cast<int>(rng() % 8);
      int top = std::max(12 - lowBase, 4) + static_cast<int>(rng() % 4);
      if (top > 15) top = 15;
      std::vector<int> matchSymbols;
      for (int s = 256; s <= 282; ++s) matchSymbols.push_back(s);
      std::vector<std::uint8_t> mainLengths = RandomLengths(282, 8, 11, rng, matchSymbols);
      std::uint32_t kraft = 0;
      for (auto l : mainLengths) kraft += l ? 1u << (11 - l) : 0;
      ASSERT_LE(kraft, 2048u);
      std::vector<std::uint8_t> lenLengths = RandomLengths(255, 8, 11, rng, {0, 1, 2, 255});
      std::vector<std::uint8_t> pre(top + 1);
      for (int i = 0; i <= top; ++i) pre[i] = static_cast<std::uint8_t>(top + 1 <= 8 ? 3 : 4);
      if (top + 1 < 8) pre[0] = 2;  // a shorter code for the most frequent difference
      int mainCount = block % 3 == 0 ? 300 + static_cast<int>(rng() % 200) : 282;  // clamped to 282
      int lenCount = block % 4 == 1 ? 256 + static_cast<int>(rng() % 250) : 255;   // clamped to 255
      WriteTable(m.bits, mainLengths, mainCount, lowBase, top, pre, rng);
      int lowBase2 = static_cast<int>(rng() % 7);
      int top2 = std::min(15, std::max(12 - lowBase2, 4) + static_cast<int>(rng() % 3));
      std::vector<std::uint8_t> pre2(top2 + 1, 4);
      WriteTable(m.bits, lenLengths, lenCount, lowBase2, top2, pre2, rng);
      ModelCode mainCode = CodeOf(11, 282, mainLengths);
      ModelCode lenCode = CodeOf(11, 255, lenLengths);
      int symbols = 1 + static_cast<int>(rng() % 3000);
      m.bits.Put(static_cast<std::uint32_t>(symbols), 15);
      auto anyLength = [&]() {
        for (;;) {
          int l = rng() % 3 == 0 ? static_cast<int>(rng() % 256) : static_cast<int>(rng() % 12);
          if (lenLengths[l]) return l;
        }
      };
      for (int n = 0; n < symbols; ++n) {
        unsigned kind = rng() % 10;
        std::uint32_t size = static_cast<std::uint32_t>(m.out.size());
        if (size == 0 || kind < 3) {
          int b;
          do b = static_cast<int>(rng() % 256);
          while (!mainLengths[b]);
          m.Literal(mainCode, static_cast<std::uint8_t>(b));
        } else if (kind < 6) {
          int k = static_cast<int>(rng() % 4);
          if (m.recent[(m.newest - k) & 3] >= size) k = 0;
          if (m.recent[(m.newest - k) & 3] >= size) {
            m.Literal(mainCode, 'x');
            continue;
          }
          m.Reuse(mainCode, lenCode, k, anyLength());
        } else {
          // A value of a random class below the output size; the base
          // boundaries now and then.
          static const std::uint32_t edges[] = {0, 1, 2, 3, 255, 256, 8191, 8192, 65535, 65536};
          std::uint32_t value;
          if (rng() % 5 == 0) {
            value = edges[rng() % 10];
          } else {
            int top_bit = 0;
            while ((2u << top_bit) <= size) ++top_bit;
            int d = static_cast<int>(rng() % (top_bit + 1));
            value = (1u << d) + (rng() & ((1u << d) - 1));
            if (d == 0) value = rng() % 2;
          }
          if (value >= size) value = size - 1;
          m.NewDistance(mainCode, lenCode, value, anyLength());
        }
      }
      ++block;
    }
    TempDrive drive;
    WriteHostFile(drive.Host("R.VEX"), OneFileArchive(m.bits.Finish(), m.out));
    Decoded d = DecodeFirstFile("R.VEX");
    ASSERT_TRUE(d.headerRead) << seed;
    ASSERT_EQ(d.data.size(), m.out.size()) << seed;
    EXPECT_TRUE(d.data == m.out) << seed;
    EXPECT_EQ(d.crc, Crc(m.out)) << seed;
    EXPECT_EQ(d.chunks, ModelChunks(m.symbolEnds)) << seed;
  }
}

// A table sent with top 0 has only zero runs: no symbol has a length, and
// the first symbol of the sorted order decodes with one bit.
TEST(DecoderModel, TableOfRunsOnlyGivesTheFirstSortedSymbol) {
  for (int count : {5, 40, 65, 200}) {
    std::vector<std::uint8_t> zeros(count + 1, 0);
    std::vector<std::uint16_t> table(2048, 0);
    ASSERT_TRUE(ModelMakeTable(11, count, zeros, table));
    int symbol = table[0];
    if (symbol > 255) continue;  // only literals make a file of their own
    BitStream bits;
    auto runsOnly = [&](int n) {
      bits.Put(static_cast<std::uint32_t>(n), 9);
      bits.Put(5, 4);                                         // base: not added to zero lengths
      bits.Put(0, 4);                                         // top 0
      bits.Put(2, 3);                                         // the run symbol's pre-length (decoded with one bit)
      for (int i = 0; i <= n; i += 19) bits.Put(0b01111, 5);  // code 0, then 15 + 4 zeros
    };
    runsOnly(count);
    runsOnly(0);
    bits.Put(100, 15);
    for (int i = 0; i < 100; ++i) bits.Put(i % 2, 1);  // either bit: the whole table is that symbol
    Bytes expected(100, static_cast<std::uint8_t>(symbol));
    TempDrive drive;
    WriteHostFile(drive.Host("Z.VEX"), OneFileArchive(bits.Finish(), expected));
    Decoded d = DecodeFirstFile("Z.VEX");
    EXPECT_TRUE(d.data == expected) << count << " symbol " << symbol;
  }
}

// ---- comments --------------------------------------------------------------

struct CommentCase {
  const char* name;
  std::uint32_t capacity;
};

TEST(CommentContextModel, ContextCopiesFollowTheLastPositionOfEachSum) {
  std::mt19937 rng(11);
  std::vector<std::uint8_t> lengths(283, 0);
  for (int c = 'a'; c <= 'h'; ++c) lengths[c] = 5;
  for (int s = 256; s <= 282; ++s) lengths[s] = 7;
  ModelCode code = CodeOf(11, 282, lengths);
  // The text: literals, then copies of 2 to 28 bytes from the position that
  // last followed the same sum of the two previous bytes.
  BitStream bits;
  Bytes out;
  std::vector<int> symbols;
  std::vector<std::uint16_t> context(511, 0);
  std::uint32_t src = 0;
  while (out.size() < 1500) {
    std::size_t pos = out.size();
    if (pos > 1) {
      int h = out[pos - 1] + out[pos - 2];
      src = context[h];
      context[h] = static_cast<std::uint16_t>(pos);
    }
    bool copy = pos > 8 && src > 0 && rng() % 2 == 0;
    if (copy) {
      int s = 256 + static_cast<int>(rng() % 27);
      symbols.push_back(s);
      for (int k = 0; k < s - 254; ++k) out.push_back(out[src + k]);
    } else {
      int c = 'a' + static_cast<int>(rng() % 8);
      symbols.push_back(c);
      out.push_back(static_cast<std::uint8_t>(c));
    }
  }
  std::uint32_t outLen = static_cast<std::uint32_t>(out.size());
  bits.Put(outLen, 15);
  WriteTable(bits, lengths, 282, 3, 6, {3, 3, 3, 3, 3, 3, 3}, rng);
  for (int s : symbols) code.Put(bits, s);
  Bytes stream = bits.Finish();
  const CommentCase cases[] = {{"roomy", outLen + 100}, {"exact", outLen + 1}, {"cut", 1000}, {"tiny", 3}};
  for (const CommentCase& c : cases) {
    Bytes buffer(std::max<std::size_t>(stream.size(), c.capacity) + 16, 0xEE);
    std::copy(stream.begin(), stream.end(), buffer.begin());
    vex::DecompressComment(buffer.data(), static_cast<std::uint32_t>(stream.size()), c.capacity);
    std::uint32_t kept = std::min(outLen, c.capacity - 1);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + kept, buffer.begin())) << c.name;
    EXPECT_EQ(buffer[kept], 0) << c.name;
    // Nothing is written past the space given.
    if (c.capacity < stream.size()) {
      EXPECT_TRUE(std::equal(stream.begin() + c.capacity, stream.end(), buffer.begin() + c.capacity)) << c.name;
    }
  }
}

// ---- headers and search ------------------------------------------------------

TEST(HeaderSearchModel, MainHeaderFoundAtWindowEdgesAndOtherDataSkipped) {
  struct Case {
    const char* name;
    std::size_t prefix;      // bytes before the main header
    bool otherWithData;      // a header of type 5 with data before the file
    bool longDecoy = false;  // a long main-header candidate with a wrong CRC at offset 100
  } cases[] = {
      {"at the start", 0, false},
      {"signature across the first window edge", 4096 - 7 - 3, false},
      {"header in one window, signature in the next", 4090, false},
      {"signature ending at the first window edge", 4096 - 14, false},
      {"across the second window edge", 4096 + 3584 - 9, false},
      {"other header with data", 0, true},
      {"signature across the window edge after a failed long candidate", 4096 - 7 - 3, false, true},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    Bytes archive(c.prefix, 0x2A);  // '*' bytes: partial signatures everywhere
    if (c.longDecoy) {
      // Its body (8199 bytes, over the real archive) fills the whole window
      // with later bytes of the file: the scan goes on over the window it had.
      const std::uint8_t decoy[] = {0x12, 0x34, 0x07, 0x20, 0, 0, 0, '*', '*', 'V', 'E', 'X', '*', '*'};
      std::copy(std::begin(decoy), std::end(decoy), archive.begin() + 100);
    }
    Bytes main = MainHeader({});
    archive.insert(archive.end(), main.begin(), main.end());
    if (c.otherWithData) {
      Bytes other{5, 1, 0, 9, 0, 0, 0, 'z'};
      Bytes h = Header(other);
      archive.insert(archive.end(), h.begin(), h.end());
      archive.insert(archive.end(), 9, 'q');
    }
    FileHeaderSpec f;
    f.name = "A.TXT";
    f.method = 0;
    f.data = {'h', 'i'};
    f.size = 2;
    f.crc = Crc(f.data);
    Bytes file = FileHeader(f);
    archive.insert(archive.end(), file.begin(), file.end());
    if (c.longDecoy) archive.resize(9000, 0x2A);
    WriteHostFile(drive.Host("S.EXE"), archive);
    Decoded d = DecodeFirstFile("S.EXE");
    ASSERT_TRUE(d.opened) << c.name;
    ASSERT_TRUE(d.headerRead) << c.name;
    EXPECT_EQ(std::string(d.data.begin(), d.data.end()), "hi") << c.name;
  }
}

Bytes StoredFileArchive(std::size_t prefix, const Bytes& content) {
  Bytes archive(prefix, 0);
  Bytes main = MainHeader({});
  archive.insert(archive.end(), main.begin(), main.end());
  FileHeaderSpec f;
  f.name = "A.TXT";
  f.method = 0;
  f.data = content;
  f.size = static_cast<std::uint32_t>(content.size());
  f.crc = Crc(content);
  Bytes file = FileHeader(f);
  archive.insert(archive.end(), file.begin(), file.end());
  return archive;
}

// The search reads whole windows while fewer than 28 MB have been read: the
// last window reaches 512 bytes past the limit.
TEST(HeaderSearchModel, SearchLimitCountsTheBytesRead) {
  struct Case {
    const char* name;
    std::size_t signatureAt;
    bool found;
  } cases[] = {
      {"just below 28 MB", 0x1C00000 - 2000, true},
      {"in the last window, past 28 MB", 0x1C00000 + 100, true},
      {"after the last window", 0x1C00000 + 600, false},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    WriteHostFile(drive.Host("FAR.EXE"), StoredFileArchive(c.signatureAt - 7, {'o', 'k'}));
    Decoded d = DecodeFirstFile("FAR.EXE");
    EXPECT_EQ(d.opened, c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(std::string(d.data.begin(), d.data.end()), "ok") << c.name;
    }
  }
}

// A stored file comes in chunks of 32760 bytes (the buffer less 8, read in
// pieces of at most 4096).
TEST(DecoderModel, StoredFileChunks) {
  Bytes content(70000);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
  TempDrive drive;
  WriteHostFile(drive.Host("ST.VEX"), StoredFileArchive(0, content));
  Decoded d = DecodeFirstFile("ST.VEX");
  EXPECT_EQ(d.chunks, (std::vector<std::uint32_t>{32760, 32760, 4480}));
  EXPECT_TRUE(d.data == content);
  EXPECT_EQ(d.crc, Crc(content));
}

TEST(HeaderSearchModel, VolumeNamesFromTheExtensionDigits) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {
      // clang-format off
      {"D:\\X.A12", "D:\\X.V13"},  // only the last two characters count below 100
      {"D:\\X.199", "D:\\X.200"},  {"D:\\X.1AB", "D:\\X.100"},  // a digit first adds its hundreds
      {"D:\\X.V98", "D:\\X.V99"},  {"D:\\X.", "D:\\X.V00"},
      {"D:\\X.VEX", "D:\\X.V00"},
      // clang-format on
  };
  for (const Case& c : cases) {
    char path[vex::kPathSize];
    std::strcpy(path, c.from);
    vex::NextVolumeName(path);
    EXPECT_STREQ(path, c.to) << c.from;
  }
}

// ---- dictionary memory end to end ----------------------------------------------

class DictionaryMemory : public DevexTree {};

TEST_F(DictionaryMemory, ReportLinesFollowTheReservation) {
  struct Case {
    const char* machine;
    const char* lines;  // after the banner
  } cases[] = {
      // clang-format off
      {"ems=512,xms=1024", "\n  \xFE Using  512Kb EMS\n  \xFE Using  512Kb XMS\n"},
      {"ems=1040,xms=4000", "\n  \xFE Using 1024Kb EMS\n\n"},  // 64 pages at most: XMS stays unused
      {"xms=100", "\n  \xFE Using   32Kb XMS\n"},                // 36 KB left: two pages
      {"xms=70", "\n  \xFE Using    0Kb XMS\n"},                 // 6 KB taken, no page in it
      {"xms=64", "\n  \xFE Using    0Kb XMS\n"},                 // nothing left over: 0 KB taken
      {"xms=60", "\n\n"},                                        // less than 64 KB free: nothing
      // clang-format on
  };
  for (const Case& c : cases) {
    RunOptions m;
    m.machine = c.machine;
    RunResult r = Run({}, m);
    std::string banner = "\nFree DEVEX utility v1.1b\n";
    ASSERT_EQ(r.output.substr(0, banner.size()), banner) << c.machine;
    std::string lines = c.lines;
    EXPECT_EQ(r.output.substr(banner.size(), lines.size()), lines) << c.machine << "\n" << r.output;
  }
}

// Matches reaching 700 KB back with a 256 KB ring: every far copy comes from
// the far store, whose pages may be EMS, XMS or both, and often spans two
// pages; the earlier data of a solid archive may be a stored file.
TEST_F(DictionaryMemory, FarStoreServesMatchesBeyondASmallRing) {
  std::string half = RandomLetters(700000, 5);
  auto big = FileEntry("BIG.TXT", half + half);
  big.compress.dictionaryParameter = 10;
  Build("D.VEX", {big});
  vexwriter::ArchiveOptions solid;
  solid.solid = true;
  auto first = FileEntry("FIRST.TXT", half, 0);
  auto second = FileEntry("SECOND.TXT", half);
  second.compress.dictionaryParameter = 10;
  Build("S.VEX", {first, second}, solid);
  for (const char* machine :
       {"conv=400,ems=512,xms=1024", "conv=400,xms=2000", "conv=400,ems=1024,xms=0", "conv=400,ems=256,xms=1000"}) {
    RunOptions m;
    m.machine = machine;
    RunResult r = Run({"t", "D"}, m);
    EXPECT_EQ(r.exitCode, 0) << machine << r.output;
    EXPECT_NE(r.output.find("CRC OK"), std::string::npos) << machine;
    RunResult s = Run({"t", "S"}, m);
    EXPECT_EQ(s.exitCode, 0) << machine << s.output;
    EXPECT_EQ(s.output.find("CRC-check error"), std::string::npos) << machine << s.output;
  }
}

// A solid archive decoded with a 64 KB ring: the write position and the
// far page run on from file to file, the ring wraps inside files, and later
// files copy from earlier ones (from the far store when the ring is too
// small for the distance).
TEST_F(DictionaryMemory, SolidFilesRunOnThroughASmallRing) {
  auto randomText = [](std::size_t n, unsigned seed) {
    std::string t;
    while (t.size() < n) {
      seed = seed * 1103515245u + 12345u;
      t += static_cast<char>('A' + (seed >> 16) % 40);
    }
    return t;
  };
  std::string a = randomText(60000, 3), b = randomText(60000, 4);
  std::string near1 = randomText(30000, 5);
  std::string near2 = near1.substr(0, 15000) + "edit" + near1.substr(15000);
  std::string near3 = near2.substr(9000) + near2.substr(0, 9000);
  struct Case {
    const char* machine;
    int parameter;
    bool far;  // the later file reaches 120 KB back
    int exitCode;
  } cases[] = {
      {"xms=0,conv=170", 6, false, 0},
      {"xms=0,conv=170", 8, true, 1},          // the ring alone is 64 KB
      {"xms=0,conv=170,ems=256", 8, true, 0},  // 16 EMS pages: 256 KB
      {"conv=170,xms=400", 8, true, 0},        // 21 XMS pages: 256 KB
  };
  for (const Case& c : cases) {
    std::vector<vexwriter::Entry> files;
    if (c.far) {
      files = {FileEntry("A.TXT", a), FileEntry("B.TXT", b), FileEntry("C.TXT", a + b), FileEntry("D.TXT", b)};
    } else {
      files = {FileEntry("A.TXT", near1), FileEntry("B.TXT", near2), FileEntry("C.TXT", near3),
               FileEntry("D.TXT", near1 + near3)};
    }
    for (auto& f : files) f.compress.dictionaryParameter = c.parameter;
    vexwriter::ArchiveOptions solid;
    solid.solid = true;
    Build("SOLID.VEX", files, solid);
    RunOptions m;
    m.machine = c.machine;
    RunResult r = Run({"x", "SOLID", "OUT"}, m);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.machine << " " << c.parameter << r.output;
    if (c.exitCode != 0) continue;
    EXPECT_EQ(r.output.find("CRC-check error"), std::string::npos) << c.machine << r.output;
    for (auto& f : files) {
      std::string name = "out/" + f.name;
      EXPECT_TRUE(Read(name) == std::string(f.data.begin(), f.data.end())) << c.machine << " " << f.name;
      unlink(HostPath(name).c_str());
    }
  }
}

// Next-volume question: Always spares the question for volumes that exist,
// not for a missing one, which is asked for (with the beep) until refused.
class MissingVolumePrompt : public DevexTree {};

TEST_F(MissingVolumePrompt, AlwaysStillAsksForAMissingVolume) {
  std::string content = RandomLetters(60000, 17);
  vexwriter::ArchiveOptions split;
  split.volumeSize = 9000;
  Build("X.VEX", {FileEntry("SPAN.TXT", content)}, split);
  ASSERT_TRUE(Exists("X.V02"));
  ASSERT_EQ(unlink(HostPath("X.V01").c_str()), 0);
  RunOptions keys;
  keys.keys = "ayc";  // Always at X.V00; X.V01 is missing: Yes, then Cancel
  RunResult r = Run({"t", "D:\\X"}, keys);
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_EQ(Count(r.output, "\n Ready to process D:\\X.V00? (Yes,Always,No,Cancel) Always"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "\n Ready to process D:\\X.V01? (Yes,Always,No,Cancel) "), 2) << r.output;
  EXPECT_EQ(Count(r.output, "Processing archive D:\\X.V00"), 1) << r.output;
  EXPECT_EQ(r.output.find("Processing archive D:\\X.V01"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace vextest
