#include "vex_fixture.h"
#include "tests/support/temp_tree.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "vex/decoder/crc.h"
#include "vex/decoder/huffman.h"

namespace vextest {

void BitStream::Put(std::uint32_t value, int bits) {
  for (int i = bits - 1; i >= 0; --i) {
    if (used_ == 32) {
      words_.push_back(0);
      used_ = 0;
    }
    if ((value >> i) & 1) words_.back() |= 1u << (31 - used_);
    ++used_;
  }
}

Bytes BitStream::Finish() const {
  Bytes out;
  std::vector<std::uint32_t> words = words_;
  words.push_back(0);
  words.push_back(0);
  for (std::uint32_t w : words)
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(w >> (8 * k)));
  return out;
}

Table MakeTableFor(std::vector<std::uint8_t> lengths) {
  Table t;
  t.lengths = lengths;
  int count = static_cast<int>(lengths.size()) - 1;
  std::vector<std::uint8_t> work(vex::kMainSymbols + 2, 0);
  for (int i = 0; i <= count; ++i) work[i] = lengths[i];
  std::vector<std::uint16_t> table(vex::kTableEntries, 0xFFFF);
  vex::MakeTable(vex::kTableBits, count, work.data(), table.data());
  t.codes.assign(count + 1, 0);
  t.bits.assign(count + 1, 0);
  for (int s = 0; s <= count; ++s) {
    t.bits[s] = work[s];
    for (int e = 0; e < vex::kTableEntries; ++e) {
      if (table[e] == s) {
        t.codes[s] = e >> (vex::kTableBits - work[s]);
        break;
      }
    }
  }
  return t;
}

// Format: count, base, top 15, sixteen 4-bit code-length codes (a complete
// code), then each length as a difference mod 15 from the previous one.
void Table::Write(BitStream& out) const {
  int count = static_cast<int>(lengths.size()) - 1;
  out.Put(static_cast<std::uint32_t>(count), 9);
  out.Put(static_cast<std::uint32_t>(lowBase), 4);
  out.Put(15, 4);
  std::vector<std::uint8_t> pre(16, 4);
  for (int i = 0; i < 16; ++i) out.Put(4, 3);
  std::vector<std::uint8_t> work(vex::kMainSymbols + 2, 0);
  for (int i = 0; i < 16; ++i) work[i] = 4;
  std::vector<std::uint16_t> table(vex::kTableEntries, 0);
  vex::MakeTable(vex::kPreTableBits, 15, work.data(), table.data());
  auto preCode = [&](int symbol) {
    for (int e = 0; e < 128; ++e)
      if (table[e] == symbol) return static_cast<std::uint32_t>(e >> 3);
    return 0u;
  };
  int previous = 0;
  for (int i = 0; i <= count; ++i) {
    int value = lengths[i] ? lengths[i] - lowBase : 0;
    int v = ((value - previous) % 15 + 15) % 15;
    out.Put(preCode(v), 4);
    previous = value;
  }
}

std::uint32_t Crc(const Bytes& data) { return vex::CrcUpdate(0xFFFFFFFFu, data.data(), data.size()); }

void PutWord(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutLong(Bytes& b, std::uint32_t v) {
  PutWord(b, static_cast<std::uint16_t>(v));
  PutWord(b, static_cast<std::uint16_t>(v >> 16));
}

Bytes Header(const Bytes& body) {
  Bytes out;
  PutWord(out, static_cast<std::uint16_t>(Crc(body) & 0xFFFF));
  PutWord(out, static_cast<std::uint16_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes MainHeader(const MainHeaderSpec& s) {
  Bytes body;
  body.push_back(0);
  PutWord(body, s.flags);
  for (char c : std::string("**VEX**")) body.push_back(static_cast<std::uint8_t>(c));
  body.insert(body.end(), 3, 0);
  body.push_back(s.volume);
  PutLong(body, s.creation);
  body.insert(body.end(), 8, 0);
  body.push_back(static_cast<std::uint8_t>(s.authenticity.size()));
  body.insert(body.end(), s.authenticity.begin(), s.authenticity.end());
  if (s.flags & 2) {
    PutWord(body, static_cast<std::uint16_t>(s.comment.size()));
    body.insert(body.end(), s.comment.begin(), s.comment.end());
  }
  return Header(body);
}

Bytes FileHeader(const FileHeaderSpec& s) {
  Bytes body;
  body.push_back(1);
  PutWord(body, s.flags);
  PutLong(body, static_cast<std::uint32_t>(s.data.size()));
  PutLong(body, s.size);
  PutWord(body, s.time);
  PutWord(body, s.date);
  PutLong(body, s.attributes);
  PutLong(body, s.crc);
  body.push_back(s.method);
  body.push_back(0);
  PutWord(body, s.parameter);
  PutWord(body, 0);
  PutWord(body, static_cast<std::uint16_t>(s.name.size()));
  body.insert(body.end(), s.name.begin(), s.name.end());
  if (s.flags & 2) {
    PutWord(body, static_cast<std::uint16_t>(s.comment.size()));
    body.insert(body.end(), s.comment.begin(), s.comment.end());
  }
  Bytes out = Header(body);
  out.insert(out.end(), s.data.begin(), s.data.end());
  return out;
}

Bytes LiteralComment(const std::string& text, std::uint16_t declaredLength) {
  std::vector<std::uint8_t> lengths(256, 8);
  Table t = MakeTableFor(lengths);
  BitStream bits;
  bits.Put(declaredLength, 15);
  t.Write(bits);
  for (unsigned char c : text) t.PutSymbol(bits, c);
  return bits.Finish();
}

void WriteHostFile(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadHostFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string MakeTempDir() { return testsupport::MakeTempDir("qv"); }  // a valid 8.3 name

void RemoveTree(const std::string& path) { testsupport::RemoveTree(path); }

}  // namespace vextest
