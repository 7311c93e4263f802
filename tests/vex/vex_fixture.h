// Hand-built VEX archives for decoder and reader tests: headers with their
// CRCs, bit streams written the way the decoder reads them, and code tables
// in the table format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vextest {

using Bytes = std::vector<std::uint8_t>;

// Stream bits, first bit most significant, packed into little-endian
// 32-bit words.
class BitStream {
 public:
  void Put(std::uint32_t value, int bits);
  Bytes Finish() const;  // padded with zero bits to whole words (plus two spare words)
 private:
  std::vector<std::uint32_t> words_;
  int used_ = 32;  // bits used in the last word
};

// A code table: lengths for symbols 0..count, encoded in the table format
// and the code of every symbol as the decoder assigns it.
struct Table {
  std::vector<std::uint8_t> lengths;  // index = symbol
  std::vector<std::uint32_t> codes;
  std::vector<std::uint8_t> bits;  // bits each symbol takes when decoded
  int lowBase = 0;                 // added by the decoder to nonzero lengths
  void Write(BitStream& out) const;
  void PutSymbol(BitStream& out, int symbol) const { out.Put(codes[symbol], bits[symbol]); }
};
// Builds the codes of a table from its lengths (11-bit tables).
Table MakeTableFor(std::vector<std::uint8_t> lengths);

std::uint32_t Crc(const Bytes& data);
void PutWord(Bytes& b, std::uint16_t v);
void PutLong(Bytes& b, std::uint32_t v);
// A whole header from its body (type byte onwards): CRC and size in front.
Bytes Header(const Bytes& body);

struct MainHeaderSpec {
  std::uint16_t flags = 0;
  std::uint8_t volume = 0;
  std::uint32_t creation = (std::uint32_t((1 << 5) | 1) << 16);
  std::string authenticity;
  Bytes comment;  // compressed comment (flag 2 set by the caller)
};
Bytes MainHeader(const MainHeaderSpec& spec);

struct FileHeaderSpec {
  std::uint16_t flags = 0x0001;
  std::uint32_t size = 0;
  std::uint16_t time = 0;
  std::uint16_t date = (1 << 5) | 1;
  std::uint32_t attributes = 0x20;
  std::uint32_t crc = 0;
  std::uint8_t method = 1;
  std::uint16_t parameter = 0;
  std::string name;
  Bytes comment;
  Bytes data;  // packed data written after the header
};
Bytes FileHeader(const FileHeaderSpec& spec);

// A compressed comment that holds text as literals only.
Bytes LiteralComment(const std::string& text, std::uint16_t declaredLength);

void WriteHostFile(const std::string& path, const Bytes& bytes);
Bytes ReadHostFile(const std::string& path);
std::string MakeTempDir();
void RemoveTree(const std::string& path);

}  // namespace vextest
