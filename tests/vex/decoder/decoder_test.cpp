// Hand-built bit streams through the real reader and decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "in_process.h"
#include "vex/decoder/decoder.h"
#include "vex/reader.h"
#include "vex_fixture.h"

namespace vextest {
namespace {

std::vector<std::uint8_t> Lengths(int count, std::initializer_list<std::pair<int, int>> set) {
  std::vector<std::uint8_t> l(count + 1, 0);
  for (auto [symbol, length] : set) l[symbol] = static_cast<std::uint8_t>(length);
  return l;
}

// One archive holding one method-1 file with the given stream.
Bytes OneFileArchive(const Bytes& stream, const Bytes& expected, std::uint16_t parameter = 0) {
  Bytes archive = MainHeader({});
  FileHeaderSpec f;
  f.name = "OUT.BIN";
  f.size = static_cast<std::uint32_t>(expected.size());
  f.crc = Crc(expected);
  f.parameter = parameter;
  f.data = stream;
  Bytes file = FileHeader(f);
  archive.insert(archive.end(), file.begin(), file.end());
  return archive;
}

Decoded Decode(const Bytes& stream, const Bytes& expected) {
  TempDrive drive;
  WriteHostFile(drive.Host("T.VEX"), OneFileArchive(stream, expected));
  return DecodeFirstFile("T.VEX");
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(Decoder, SingleSymbolTableTakesOneBitPerSymbol) {
  BitStream bits;
  // Block 1: only 'A' (declared length 3, decoded with one bit), 5 symbols.
  Table main1 = MakeTableFor(Lengths(65, {{65, 3}}));
  Table len = MakeTableFor(Lengths(0, {{0, 1}}));
  main1.Write(bits);
  len.Write(bits);
  bits.Put(5, 15);
  for (int i = 0; i < 5; ++i) main1.PutSymbol(bits, 65);
  // Block 2 starts right after five bits: only 'B'.
  Table main2 = MakeTableFor(Lengths(66, {{66, 2}}));
  main2.Write(bits);
  len.Write(bits);
  bits.Put(3, 15);
  for (int i = 0; i < 3; ++i) main2.PutSymbol(bits, 66);
  Decoded d = Decode(bits.Finish(), Text("AAAAABBB"));
  ASSERT_TRUE(d.opened);
  EXPECT_EQ(Bytes(d.data.begin(), d.data.end()), Text("AAAAABBB"));
  EXPECT_EQ(d.crc, Crc(Text("AAAAABBB")));
}

TEST(Decoder, RecentDistancesKeepTheirOrder) {
  // Literals A-H, new distance values 3 and 6, then 257 (the older one
  // moves to the front), 256 (the newest again) and 257 (the other back).
  auto lengths = Lengths(263, {{256, 4}, {257, 4}, {262, 4}, {263, 4}});
  for (int c = 'A'; c <= 'H'; ++c) lengths[c] = 4;
  Table main = MakeTableFor(lengths);
  Table len = MakeTableFor(Lengths(0, {{0, 1}}));
  BitStream bits;
  main.Write(bits);
  len.Write(bits);
  bits.Put(13, 15);
  for (int c = 'A'; c <= 'H'; ++c) main.PutSymbol(bits, c);
  auto match = [&](int symbol, int extraBits, std::uint32_t extra) {
    main.PutSymbol(bits, symbol);
    if (extraBits) bits.Put(extra, extraBits);
    len.PutSymbol(bits, 0);  // length 0 + base 2
  };
  match(262, 1, 1);  // value 2 + 1 = 3: copy from 4 back
  match(263, 2, 2);  // value 4 + 2 = 6: copy from 7 back
  match(257, 0, 0);  // the older distance (4 back) becomes the newest
  match(256, 0, 0);  // the newest again (4 back)
  match(257, 0, 0);  // the other one (7 back)
  Bytes expected = Text("ABCDEFGHEFDEEFDEFD");
  Decoded d = Decode(bits.Finish(), expected);
  EXPECT_EQ(d.data, expected);
  EXPECT_EQ(d.crc, Crc(expected));
}

TEST(Decoder, DistanceOneRepeatsTheLastByte) {
  Table main = MakeTableFor(Lengths(260, {{'A', 1}, {260, 1}}));
  Table len = MakeTableFor(Lengths(8, {{8, 1}}));
  BitStream bits;
  main.Write(bits);
  len.Write(bits);
  bits.Put(2, 15);
  main.PutSymbol(bits, 'A');
  main.PutSymbol(bits, 260);  // distance value 0: copy from 1 back
  len.PutSymbol(bits, 8);     // 8 + 2 = 10 bytes
  Bytes expected(11, 'A');
  Decoded d = Decode(bits.Finish(), expected);
  EXPECT_EQ(d.data, expected);
}

TEST(Decoder, EmptyFileDeliversNothingAndKeepsTheStartRegister) {
  Decoded d = Decode(Bytes{}, Bytes{});
  ASSERT_TRUE(d.headerRead);
  EXPECT_TRUE(d.chunks.empty());
  EXPECT_EQ(d.crc, 0xFFFFFFFFu);
  EXPECT_EQ(d.errorCode, 0);
}

TEST(Decoder, LongFileComesInChunksEndingAtASymbolBoundary) {
  // 'A' and matches of 257 bytes: the first chunk ends at the first symbol
  // boundary at or after 32509 bytes (1 + 127 x 257 = 32640).
  Table main = MakeTableFor(Lengths(260, {{'A', 1}, {260, 1}}));
  Table len = MakeTableFor(Lengths(255, {{255, 1}, {162, 1}}));
  BitStream bits;
  main.Write(bits);
  len.Write(bits);
  bits.Put(1 + 155 + 1, 15);
  main.PutSymbol(bits, 'A');
  for (int i = 0; i < 155; ++i) {
    main.PutSymbol(bits, 260);
    len.PutSymbol(bits, 255);
  }
  main.PutSymbol(bits, 260);
  len.PutSymbol(bits, 162);  // 1 + 155 x 257 + 164 = 40000
  Bytes expected(40000, 'A');
  Decoded d = Decode(bits.Finish(), expected);
  ASSERT_EQ(d.chunks.size(), 2u);
  EXPECT_EQ(d.chunks[0], 32640u);
  EXPECT_EQ(d.chunks[1], 7360u);
  EXPECT_EQ(d.data, expected);
  EXPECT_EQ(d.crc, Crc(expected));
}

// The decoder library on its own: a stream in memory, a ring of 64 KB
// without a far store.
class MemorySource : public vex::ByteSource {
 public:
  explicit MemorySource(Bytes bytes) : bytes_(std::move(bytes)) {}
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(count, bytes_.size() - at_));
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  Bytes bytes_;
  std::size_t at_ = 0;
};

Bytes DecodeInRing(const Bytes& stream, std::uint32_t size) {
  Bytes ring(1 << 16), out, chunk(vex::Decoder::kChunkSize);
  vex::Window window;
  window.Attach(ring.data(), 16, 16, nullptr);
  MemorySource source(stream);
  vex::Decoder decoder(window, source);
  vex::FileParameters file;
  file.method = vex::kMethodLz;
  file.parameter = 6;
  file.size = size;
  EXPECT_EQ(decoder.StartFile(file, false), vex::DecodeError::kNone);
  while (std::uint32_t n = decoder.DecompressChunk(chunk.data(), static_cast<std::uint32_t>(chunk.size())))
    out.insert(out.end(), chunk.begin(), chunk.begin() + n);
  return out;
}

// A block's count is decremented after each symbol: a stored count of 0
// stands for 65536 symbols before the next tables.
TEST(Decoder, BlockCountZeroMeans65536Symbols) {
  Table a = MakeTableFor(Lengths(65, {{65, 1}}));
  Table b = MakeTableFor(Lengths(66, {{66, 1}}));
  Table len = MakeTableFor(Lengths(0, {{0, 1}}));
  BitStream bits;
  a.Write(bits);
  len.Write(bits);
  bits.Put(0, 15);
  for (int i = 0; i < 65536; ++i) a.PutSymbol(bits, 65);
  b.Write(bits);
  len.Write(bits);
  bits.Put(3, 15);
  for (int i = 0; i < 3; ++i) b.PutSymbol(bits, 66);
  Bytes expected(65536, 'A');
  expected.insert(expected.end(), 3, 'B');
  EXPECT_TRUE(DecodeInRing(bits.Finish(), static_cast<std::uint32_t>(expected.size())) == expected);
}

// A distance a little short of the ring's size reaches round to the ring's
// oldest bytes, which lie just ahead of the write position: copied forward
// they are the bytes of that distance back.
TEST(Decoder, MatchFromJustAheadInTheRing) {
  auto lengths = Lengths(276, {{276, 1}});
  for (int c = 0; c < 256; ++c) lengths[c] = 9;
  Table main = MakeTableFor(lengths);
  Table len = MakeTableFor(Lengths(36, {{36, 1}}));
  BitStream bits;
  main.Write(bits);
  len.Write(bits);
  Bytes expected;
  for (int i = 0; i < 65546; ++i) expected.push_back(static_cast<std::uint8_t>(i * 7 % 251));
  bits.Put(0, 15);  // 65536 literals fill the ring once
  for (int i = 0; i < 65536; ++i) main.PutSymbol(bits, expected[i]);
  main.Write(bits);
  len.Write(bits);
  bits.Put(11, 15);  // 10 more and the match, from 5 bytes ahead of them
  for (int i = 65536; i < 65546; ++i) main.PutSymbol(bits, expected[i]);
  main.PutSymbol(bits, 276);  // value 2^15 + 32762 = 65530: 65531 back
  bits.Put(32762, 15);
  len.PutSymbol(bits, 36);  // 36 + 4 = 40 bytes
  for (int k = 0; k < 40; ++k) expected.push_back(expected[expected.size() - 65531]);
  EXPECT_TRUE(DecodeInRing(bits.Finish(), static_cast<std::uint32_t>(expected.size())) == expected);
}

// Tables the decoder must refuse without reading or writing outside its
// buffers: the file then ends with a wrong CRC.
TEST(Decoder, InvalidTablesEndInACrcMismatch) {
  struct Case {
    const char* what;
    Bytes stream;
  };
  std::vector<Case> cases;
  {
    BitStream bits;  // three codes of one bit: over-full
    MakeTableFor(Lengths(2, {{0, 1}, {1, 1}, {2, 1}})).Write(bits);
    cases.push_back({"over-full", bits.Finish()});
  }
  {
    BitStream bits;  // lengths of 25 bits: wider than the 11-bit table
    Table wide;
    wide.lengths = {25, 25};
    wide.lowBase = 15;
    wide.Write(bits);
    cases.push_back({"too long", bits.Finish()});
  }
  {
    Bytes noise(3000);
    std::uint32_t x = 12345;
    for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
    cases.push_back({"noise", noise});
  }
  Bytes expected(5000, 'x');
  for (const Case& c : cases) {
    Decoded d = Decode(c.stream, expected);
    EXPECT_NE(d.crc, Crc(expected)) << c.what;
    EXPECT_LE(d.data.size(), expected.size() + 32768) << c.what;
  }
}

TEST(Decoder, CommentIsCutToItsSpaceAndCopiesStopThere) {
  // "ab" and 100 copies of 28 bytes (2802 bytes declared) in 300 bytes of
  // room: the text ends at 299 and nothing is written behind the room.
  std::vector<std::uint8_t> lengths(283, 0);
  for (int c = 0; c < 256; ++c) lengths[c] = 9;
  lengths[282] = 9;
  Table t = MakeTableFor(lengths);
  BitStream bits;
  bits.Put(2802, 15);
  t.Write(bits);
  t.PutSymbol(bits, 'a');
  t.PutSymbol(bits, 'b');
  for (int i = 0; i < 100; ++i) t.PutSymbol(bits, 282);
  Bytes stream = bits.Finish();
  constexpr std::uint32_t kRoom = 300;
  ASSERT_LE(stream.size(), kRoom);
  std::uint8_t buffer[kRoom + 512];
  std::memset(buffer, 0xEE, sizeof buffer);
  std::memcpy(buffer, stream.data(), stream.size());
  vex::DecompressComment(buffer, static_cast<std::uint32_t>(stream.size()), kRoom);
  for (std::uint32_t k = 0; k < kRoom - 1; ++k) ASSERT_EQ(buffer[k], k % 2 ? 'b' : 'a') << k;
  EXPECT_EQ(buffer[kRoom - 1], 0);
  for (std::size_t k = kRoom; k < sizeof buffer; ++k) ASSERT_EQ(buffer[k], 0xEE) << k;
}

}  // namespace
}  // namespace vextest
