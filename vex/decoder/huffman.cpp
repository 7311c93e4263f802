#include "vex/decoder/huffman.h"

#include <cstring>
#include <utility>

#include "vex/decoder/bit_reader.h"

namespace vex {

void SortLengths(std::uint8_t* length, std::uint16_t* symbol, int left, int right) {
  for (;;) {
    int i = left;
    int j = right;
    std::uint8_t pivot = length[right];
    do {
      while (length[i] > pivot) ++i;
      while (length[j] < pivot) --j;
      if (i <= j) {
        std::swap(length[i], length[j]);
        std::swap(symbol[i], symbol[j]);
        ++i;
        --j;
      }
    } while (i < j);
    if (left < j) {
      if (left < j - 1) {
        SortLengths(length, symbol, left, j);
      } else if (length[left] < length[j]) {
        std::swap(length[left], length[j]);
        std::swap(symbol[left], symbol[j]);
      }
    }
    if (i >= right) return;
    if (i < right - 1) {
      left = i;  // continue with the right part
      continue;
    }
    if (length[i] < length[right]) {
      std::swap(length[i], length[right]);
      std::swap(symbol[i], symbol[right]);
    }
    return;
  }
}

namespace {

// SortLengths step for step on entries that hold the length above bit 9 and
// the symbol below (one move per exchange instead of two).
void SortPacked(std::uint16_t* entry, int left, int right) {
  auto length = [entry](int k) { return entry[k] >> 9; };
  for (;;) {
    int i = left;
    int j = right;
    const int pivot = length(right);
    do {
      while (length(i) > pivot) ++i;
      while (length(j) < pivot) --j;
      if (i <= j) {
        std::swap(entry[i], entry[j]);
        ++i;
        --j;
      }
    } while (i < j);
    if (left < j) {
      if (left < j - 1) {
        SortPacked(entry, left, j);
      } else if (length(left) < length(j)) {
        std::swap(entry[left], entry[j]);
      }
    }
    if (i >= right) return;
    if (i < right - 1) {
      left = i;  // continue with the right part
      continue;
    }
    if (length(i) < length(right)) std::swap(entry[i], entry[right]);
    return;
  }
}

}  // namespace

bool MakeTable(int bits, int count, std::uint8_t* lengths, std::uint16_t* table) {
  std::uint8_t sorted[kMainSymbols + 2];
  std::uint16_t symbols[kMainSymbols + 1];
  std::uint16_t packed[kMainSymbols + 1];
  for (int k = 0; k <= count; ++k) packed[k] = static_cast<std::uint16_t>(lengths[k] << 9 | k);
  if (count != 0) SortPacked(packed, 0, count);
  for (int k = 0; k <= count; ++k) {
    sorted[k] = static_cast<std::uint8_t>(packed[k] >> 9);
    symbols[k] = packed[k] & 0x1FF;
  }
  sorted[count + 1] = 0;
  int used = 0;
  while (used <= count && sorted[used] != 0) ++used;
  if (used < 2) {
    lengths[symbols[0]] = 1;  // a lone symbol still takes one bit
    if (used == 0) used = 1;
  }
  // A length wider than the table cannot be looked up: the table is invalid.
  if (sorted[0] > bits) return false;
  std::uint32_t pos = 0;
  std::uint32_t full = 1u << bits;
  for (int k = used - 1; k >= 0 && pos < full; --k) {
    std::uint32_t w = 1u << (bits - sorted[k]);
    if (pos + w > full) return false;
    for (std::uint32_t e = 0; e < w; ++e) table[pos + e] = symbols[k];
    pos += w;
  }
  return true;
}

bool ReadTable(BitReader& in, CodeTable& t, int maxSymbol) {
  std::uint8_t* lengths = t.Lengths;
  std::uint16_t* table = t.Entries;
  std::memset(lengths, 0, maxSymbol);
  std::memset(table, 0, sizeof t.Entries);
  int count = static_cast<int>(in.Read(9));
  if (count > maxSymbol) count = maxSymbol;
  int lowBase = static_cast<int>(in.Read(4));
  int top = static_cast<int>(in.Read(4));
  std::uint8_t pre[16];
  for (int i = 0; i <= top; ++i) pre[i] = static_cast<std::uint8_t>(in.Read(3));
  // The code-length table lives in the front of the table being read.
  if (!MakeTable(kPreTableBits, top, pre, table)) return false;
  int i = 0;
  while (i <= count) {
    int c = table[in.Peek(kPreTableBits)];
    in.Skip(pre[c]);
    if (c < top) {
      lengths[i++] = static_cast<std::uint8_t>(c);
    } else {
      int run = static_cast<int>(in.Read(4)) + 4;
      for (; run > 0 && i <= count; --run) lengths[i++] = 0;
    }
  }
  if (top != 0)
    for (int k = 1; k <= count; ++k) lengths[k] = static_cast<std::uint8_t>((lengths[k - 1] + lengths[k]) % top);
  for (int k = 0; k <= count; ++k)
    if (lengths[k] != 0) lengths[k] = static_cast<std::uint8_t>(lengths[k] + lowBase);
  return MakeTable(kTableBits, count, lengths, table);
}

}  // namespace vex
