// Comment coding of main and file headers.
//
// Format notes: 15 bits text length, one main-alphabet table, then symbols:
// 0-255 a literal, 256-282 a copy of s - 254 bytes (2 to 28) from the
// position that last followed the same sum of the two preceding bytes. The
// context table of 511 positions is updated at the start of every symbol
// from the third byte on; its cleared entries (0) are never used as sources
// here.
#include <algorithm>
#include <cstdint>

#include "tools/vexwriter/bit_writer.h"
#include "tools/vexwriter/huffman.h"
#include "tools/vexwriter/lz_encoder.h"
#include "tools/vexwriter/table_writer.h"
#include "tools/vexwriter/vexwriter.h"

namespace vexwriter {

namespace {

constexpr std::size_t kMaxCommentLength = 32767;
// The reader never refills its bit buffer for a comment and wraps at word
// 4093, so the stream must end within 4093 words.
constexpr std::size_t kMaxCommentStream = 4093 * 4;
constexpr std::uint32_t kMaxCommentCopy = 28;

std::vector<std::uint16_t> ParseComment(const std::uint8_t* text, std::size_t length) {
  std::vector<std::uint16_t> symbols;
  std::uint16_t context[511] = {};
  std::size_t pos = 0;
  while (pos < length) {
    std::size_t source = 0;
    if (pos > 1) {
      unsigned h = text[pos - 1] + text[pos - 2];
      source = context[h];
      context[h] = static_cast<std::uint16_t>(pos);
    }
    std::uint32_t copy = 0;
    if (source != 0) {
      std::size_t limit = std::min<std::size_t>(kMaxCommentCopy, length - pos);
      while (copy < limit && text[source + copy] == text[pos + copy]) ++copy;
    }
    if (copy >= 2) {
      symbols.push_back(static_cast<std::uint16_t>(254 + copy));
      pos += copy;
    } else {
      symbols.push_back(text[pos]);
      ++pos;
    }
  }
  return symbols;
}

Bytes EncodeComment(const std::uint8_t* text, std::size_t length) {
  std::vector<std::uint16_t> symbols = ParseComment(text, length);

  std::vector<std::uint32_t> frequencies(kMainSymbols, 0);
  for (std::uint16_t s : symbols) ++frequencies[s];
  std::vector<std::uint8_t> lengths = LimitedCodeLengths(frequencies, kTableBits);
  if (symbols.empty()) lengths[0] = 1;  // an empty text still sends a table

  BitWriter out;
  out.Put(static_cast<std::uint32_t>(length), 15);
  std::vector<std::uint32_t> codes;
  WriteTable(out, lengths, kMainSymbols - 1, codes);
  for (std::uint16_t s : symbols) out.Put(codes[s], lengths[s]);
  return out.Finish();
}

}  // namespace

Bytes CompressComment(const std::string& comment) {
  const auto* text = reinterpret_cast<const std::uint8_t*>(comment.data());
  std::size_t length = std::min(comment.size(), kMaxCommentLength);
  Bytes packed = EncodeComment(text, length);
  // Text that does not code into the reader's buffer is cut until it does.
  while (packed.size() > kMaxCommentStream) {
    length = length * kMaxCommentStream / packed.size() - 1;
    packed = EncodeComment(text, length);
  }
  return packed;
}

}  // namespace vexwriter
