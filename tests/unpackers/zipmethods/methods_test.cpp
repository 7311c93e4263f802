// The decoders of the old ZIP methods alone: round trips through the test
// encoders, plain Deflate against zlib's own streams, and hand-built
// streams for the edge cases, each with its exact outcome.
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>

#include "tests/unpackers/zip_old_encoders.h"
#include "unpackers/zipmethods/methods.h"

namespace {

using namespace unpack::zipmethods;
using zipold::Bytes;

class Collect : public unpack::DataSink {
 public:
  bool Put(const void* data, std::size_t size) override {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
    return true;
  }
  Bytes bytes;
};

struct Decoding {
  Result result;
  Bytes out;
};

Decoding Decode(std::uint16_t method, std::uint16_t flags, const Bytes& packed, std::uint64_t size) {
  MemorySource source(packed.data(), packed.size());
  Collect sink;
  Decoding d;
  d.result = DecodeMethod(method, flags, source, size, sink);
  d.out = sink.bytes;
  return d;
}

// LSB-first bits for hand-built streams; Code() sends a prefix code MSB first.
class Bits {
 public:
  Bits& Put(std::uint32_t v, unsigned n) {
    for (unsigned i = 0; i < n; ++i) Bit(v >> i & 1);
    return *this;
  }
  Bits& Code(const char* msbFirst) {
    for (const char* c = msbFirst; *c; ++c) Bit(*c == '1');
    return *this;
  }
  Bytes bytes;

 private:
  void Bit(unsigned b) {
    if (count_ % 8 == 0) bytes.push_back(0);
    bytes.back() |= static_cast<std::uint8_t>(b << (count_ % 8));
    ++count_;
  }
  unsigned count_ = 0;
};

struct Encoder {
  const char* name;
  std::uint16_t method, flags;
  std::function<Bytes(const Bytes&)> encode;
};

const std::vector<Encoder>& Encoders() {
  static const std::vector<Encoder> encoders = {
      // clang-format off
      {"shrink", 1, 0, [](const Bytes& d) { return zipold::Shrink(d); }},
      {"shrink, clearing often", 1, 0, [](const Bytes& d) { return zipold::Shrink(d, {37}); }},
      {"reduce 1", 2, 0, [](const Bytes& d) { return zipold::Reduce(d, 1); }},
      {"reduce 2", 3, 0, [](const Bytes& d) { return zipold::Reduce(d, 2); }},
      {"reduce 3", 4, 0, [](const Bytes& d) { return zipold::Reduce(d, 3); }},
      {"reduce 4", 5, 0, [](const Bytes& d) { return zipold::Reduce(d, 4); }},
      {"implode 4K", 6, 0, [](const Bytes& d) { return zipold::Implode(d, 0); }},
      {"implode 8K", 6, 2, [](const Bytes& d) { return zipold::Implode(d, 2); }},
      {"implode 4K literals", 6, 4, [](const Bytes& d) { return zipold::Implode(d, 4); }},
      {"implode 8K literals", 6, 6, [](const Bytes& d) { return zipold::Implode(d, 6); }},
      {"deflate64 dynamic", 9, 0, [](const Bytes& d) { return zipold::Deflate64(d, {false, false, 5000}); }},
      {"deflate64 fixed", 9, 0, [](const Bytes& d) { return zipold::Deflate64(d, {true, true, 1u << 20}); }},
      // clang-format on
  };
  return encoders;
}

TEST(ZipMethods, RoundTripsThroughTheTestEncoders) {
  Bytes runs(70000, 'a');
  runs.insert(runs.end(), 300, 'b');
  Bytes far = zipold::RandomBytes(40000, 3);
  far.insert(far.end(), far.begin(), far.begin() + 30000);  // 40000 back
  const std::vector<std::pair<const char*, Bytes>> inputs = {
      {"one byte", zipold::ToBytes("x")},
      {"kwkwk", zipold::ToBytes("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab")},
      {"text", zipold::SampleText(300000, 1)},
      {"random", zipold::RandomBytes(50000, 2)},
      {"runs", runs},
      {"far repeats", far},
  };
  for (const Encoder& e : Encoders()) {
    for (const auto& [what, data] : inputs) {
      SCOPED_TRACE(std::string(e.name) + ", " + what);
      Bytes packed = e.encode(data);
      Decoding d = Decode(e.method, e.flags, packed, data.size());
      EXPECT_EQ(d.result.status, Decoded::kOk) << d.result.why;
      EXPECT_TRUE(d.out == data) << d.out.size() << " bytes out of " << data.size();
    }
  }
}

TEST(ZipMethods, Deflate64ReachesPastDeflatesLimits) {
  // Distances over 32 KB (codes 30, 31) and lengths over 258 (code 285
  // with 16 extra bits) are Deflate64's own: plain Deflate refuses them.
  Bytes data = zipold::RandomBytes(50000, 9);
  data.insert(data.end(), data.begin(), data.begin() + 20000);
  data.insert(data.end(), 60000, 'z');
  Bytes packed = zipold::Deflate64(data, {true, false, 1u << 20});
  EXPECT_LT(packed.size(), 56000u);  // the repeat 50000 back was a match
  Decoding d64 = Decode(9, 0, packed, data.size());
  EXPECT_EQ(d64.result.status, Decoded::kOk) << d64.result.why;
  EXPECT_TRUE(d64.out == data);
  Decoding d = Decode(8, 0, packed, data.size());
  EXPECT_EQ(d.result.status, Decoded::kBadData);
}

TEST(ZipMethods, PlainDeflateReadsZlibsStreams) {
  Bytes data = zipold::SampleText(200000, 4);
  for (int level : {0, 1, 9}) {
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED}) {
      SCOPED_TRACE("level " + std::to_string(level) + " strategy " + std::to_string(strategy));
      z_stream z{};
      ASSERT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
      Bytes packed(deflateBound(&z, data.size()));
      z.next_in = data.data();
      z.avail_in = static_cast<uInt>(data.size());
      z.next_out = packed.data();
      z.avail_out = static_cast<uInt>(packed.size());
      ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
      packed.resize(z.total_out);
      deflateEnd(&z);
      Decoding d = Decode(8, 0, packed, data.size());
      EXPECT_EQ(d.result.status, Decoded::kOk) << d.result.why;
      EXPECT_TRUE(d.out == data);
    }
  }
}

TEST(ZipMethods, TheOutputNeverPassesTheDeclaredSize) {
  Bytes data = zipold::SampleText(20000, 5);
  for (const Encoder& e : Encoders()) {
    SCOPED_TRACE(e.name);
    Bytes packed = e.encode(data);
    Decoding shorter = Decode(e.method, e.flags, packed, 12345);
    EXPECT_EQ(shorter.result.status, Decoded::kOk);
    EXPECT_TRUE(shorter.out == Bytes(data.begin(), data.begin() + 12345));
    Decoding longer = Decode(e.method, e.flags, packed, data.size() + 100000);
    EXPECT_NE(longer.result.status, Decoded::kOk);
    EXPECT_LE(longer.out.size(), data.size() + 100000);
    Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    Decoding truncated = Decode(e.method, e.flags, cut, data.size());
    EXPECT_NE(truncated.result.status, Decoded::kOk);
    EXPECT_LE(truncated.out.size(), data.size());
    Decoding nothing = Decode(e.method, e.flags, {}, data.size());
    EXPECT_NE(nothing.result.status, Decoded::kOk);
  }
}

// Every follower set empty: the bytes that follow are plain 8-bit values.
Bits NoFollowerSets() {
  Bits b;
  for (int j = 0; j < 256; ++j) b.Put(0, 6);
  return b;
}

// A tree of 64 values, all six bits long: value v's code is 63 - v.
Bits& EvenTree(Bits& b) { return b.Put(3, 8).Put(0xF5, 8).Put(0xF5, 8).Put(0xF5, 8).Put(0xF5, 8); }

struct HandCase {
  const char* name;
  std::uint16_t method, flags;
  Bytes packed;
  std::uint64_t size;
  Decoded status;
  std::string out;  // checked when status is kOk
};

std::vector<HandCase> HandCases() {
  std::vector<HandCase> cases;
  auto shrink = [](std::initializer_list<unsigned> codes, unsigned width = 9) {
    Bits b;
    for (unsigned c : codes) b.Put(c, width);
    return b.bytes;
  };
  cases.push_back({"shrink KwKwK", 1, 0, shrink({'a', 257}), 3, Decoded::kOk, "aaa"});
  // ab, ba, abb, baa made; the clear keeps 257 (prefix of 259) and 258
  // (prefix of 260) and frees 259 and 260. Then 258 (ba) makes abb again at
  // 259, 260 is the next free code (KwKwK: ba + b), 259 is abb.
  cases.push_back({"shrink partial clear", 1, 0, shrink({'a', 'b', 257, 258, 257, 256, 2, 258, 260, 259}), 16,
                   Decoded::kOk, "ababbaabbabababb"});
  cases.push_back(
      {"shrink cleared code used", 1, 0, shrink({'a', 'b', 257, 258, 257, 256, 2, 260}), 9, Decoded::kBadData, ""});
  cases.push_back({"shrink first code unknown", 1, 0, shrink({300}), 3, Decoded::kBadData, ""});
  cases.push_back({"shrink bad control", 1, 0, shrink({'a', 256, 3, 'b'}), 2, Decoded::kBadData, ""});
  {
    Bits b;
    b.Put('x', 9);
    unsigned width = 9;
    for (int k = 0; k < 4; ++k) b.Put(256, width).Put(1, width), ++width;
    b.Put('y', 13).Put(257, 13).Put(256, 13).Put(1, 13);
    cases.push_back({"shrink widths 9 to 13", 1, 0, b.bytes, 4, Decoded::kOk, "xyxy"});
    cases.push_back({"shrink width past 13", 1, 0, b.bytes, 5, Decoded::kBadData, ""});
  }
  cases.push_back({"shrink cut short", 1, 0, shrink({'a', 'b'}), 3, Decoded::kCutShort, ""});
  {
    Bits b = NoFollowerSets();
    b.Put('A', 8).Put(144, 8).Put(0x01, 8).Put(9, 8).Put(144, 8).Put(0, 8);
    cases.push_back(
        {"reduce copy from before the start, DLE 0", 2, 0, b.bytes, 6, Decoded::kOk, std::string("A\0\0\0\0\x90", 6)});
  }
  {
    // Factor 4: V = 0x1F is distance bits 1 and length 15 (one more byte
    // follows), so 17 + 3 bytes from 256 + 1 + 1 back: zeros.
    Bits b = NoFollowerSets();
    b.Put('A', 8).Put('B', 8).Put(144, 8).Put(0x1F, 8).Put(2, 8).Put(1, 8);
    cases.push_back(
        {"reduce long length, far distance", 5, 0, b.bytes, 22, Decoded::kOk, "AB" + std::string(20, '\0')});
    Bits near = NoFollowerSets();  // V = 0x0F: distance 0 * 256 + 1 + 1
    near.Put('A', 8).Put('B', 8).Put(144, 8).Put(0x0F, 8).Put(0, 8).Put(1, 8);
    std::string abab;
    for (int k = 0; k < 10; ++k) abab += "AB";
    cases.push_back({"reduce overlapping copy", 5, 0, near.bytes, 20, Decoded::kOk, abab});
  }
  {
    Bits b;
    b.Put(33, 6);  // S(255) with 33 values
    cases.push_back({"reduce oversized follower set", 2, 0, b.bytes, 1, Decoded::kBadData, ""});
  }
  {
    Bits b;
    for (int j = 255; j > 0; --j) b.Put(0, 6);
    b.Put(3, 6).Put('x', 8).Put('y', 8).Put('z', 8);  // S(0) = x y z, 2-bit indexes
    Bits ok = b, bad = b;
    ok.Put(0, 1).Put(2, 2);  // after 0: index 2 = z
    bad.Put(0, 1).Put(3, 2);
    cases.push_back({"reduce follower index", 2, 0, ok.bytes, 1, Decoded::kOk, "z"});
    cases.push_back({"reduce follower index past the set", 2, 0, bad.bytes, 1, Decoded::kBadData, ""});
  }
  {
    Bits b;
    EvenTree(b);
    EvenTree(b);
    // literal x; match: low bits 0, distance value 0 (code 111111), length
    // value 1 (code 111110) + minimum 2 = 3.
    b.Put(1, 1).Put('x', 8).Put(0, 1).Put(0, 6).Code("111111").Code("111110");
    cases.push_back({"implode hand-built", 6, 0, b.bytes, 4, Decoded::kOk, "xxxx"});
    // the same match 64 + 1 back (distance value 1: code 111110): zeros
    Bits z;
    EvenTree(z);
    EvenTree(z);
    z.Put(1, 1).Put('x', 8).Put(0, 1).Put(0, 6).Code("111110").Code("111110");
    cases.push_back({"implode copy from before the start", 6, 0, z.bytes, 4, Decoded::kOk, std::string("x\0\0\0", 4)});
  }
  {
    Bits b;
    b.Put(0, 8).Put(0x0F, 8);  // one value of 16 bits: not 64 values
    cases.push_back({"implode tree short of values", 6, 0, b.bytes, 1, Decoded::kBadData, ""});
    Bits over;
    over.Put(3, 8).Put(0xF0, 8).Put(0xF0, 8).Put(0xF0, 8).Put(0xF0, 8);  // 64 one-bit codes
    cases.push_back({"implode over-full tree", 6, 0, over.bytes, 1, Decoded::kBadData, ""});
  }
  {
    Bits b;
    b.Put(1, 1).Put(3, 2);
    cases.push_back({"deflate64 bad block type", 9, 0, b.bytes, 1, Decoded::kBadData, ""});
    Bits far;  // fixed block: literal 'a' (8 bits: 0x30 + 'a'), then length 3 (code 257: 7 bits 0000001), distance 2
    far.Put(1, 1).Put(1, 2).Code("10010001").Code("0000001").Code("00001");
    cases.push_back({"deflate64 distance too far back", 9, 0, far.bytes, 4, Decoded::kBadData, ""});
    Bits stored;
    stored.Put(1, 1).Put(0, 2).Put(0, 5).Put(2, 16).Put(0xFFFD, 16).Put('o', 8).Put('k', 8);
    cases.push_back({"deflate64 stored block", 9, 0, stored.bytes, 2, Decoded::kOk, "ok"});
    Bits badStored;
    badStored.Put(1, 1).Put(0, 2).Put(0, 5).Put(2, 16).Put(0xFFFF, 16).Put('o', 8).Put('k', 8);
    cases.push_back({"deflate64 stored length check", 9, 0, badStored.bytes, 2, Decoded::kBadData, ""});
    cases.push_back({"deflate64 ends early", 9, 0, stored.bytes, 3, Decoded::kCutShort, ""});
  }
  return cases;
}

TEST(ZipMethods, HandBuiltStreams) {
  for (const HandCase& c : HandCases()) {
    SCOPED_TRACE(c.name);
    Decoding d = Decode(c.method, c.flags, c.packed, c.size);
    EXPECT_EQ(d.result.status, c.status) << d.result.why;
    if (c.status == Decoded::kOk) {
      EXPECT_EQ(std::string(d.out.begin(), d.out.end()), c.out);
    }
    EXPECT_LE(d.out.size(), c.size);
  }
}

}  // namespace
