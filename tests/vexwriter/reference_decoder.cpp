#include "reference_decoder.h"

#include <cstring>

#include "vex/decoder/cipher.h"

namespace reference {

namespace {

std::uint32_t Get16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t Get32(const std::uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

// ---- archive reader ------------------------------------------------------

class Reader {
 public:
  Reader(const std::vector<Bytes>& volumes, const std::string& password) : volumes_(volumes), password_(password) {
    if (!password.empty()) vex::SetKeyFromPassword(key_, password.c_str());
  }

  bool FindMainHeader() {
    const Bytes& v = volumes_[volume_];
    const std::size_t limit = v.size() < 0x1C00000 ? v.size() : 0x1C00000;
    for (std::size_t i = 7; i + 7 <= limit; ++i) {
      if (std::memcmp(v.data() + i, "**VEX**", 7) != 0) continue;
      pos_ = i - 7;
      dataLeft_ = 0;
      if (ReadNextHeader()) {
        mainOffset_ = i - 7;
        return true;
      }
    }
    return false;
  }

  // Reads the next header; false at the end or on a wrong CRC.
  bool ReadNextHeader() {
    const Bytes& v = volumes_[volume_];
    pos_ += dataLeft_;
    dataLeft_ = 0;
    if (pos_ + 4 > v.size()) return false;
    const std::uint32_t size = Get16(v.data() + pos_ + 2);
    if (pos_ + 4 + size > v.size()) return false;
    header_.assign(v.begin() + pos_, v.begin() + pos_ + 4 + size);
    pos_ += 4 + size;
    const std::uint32_t crc = CrcRegister(header_.data() + 4, size);
    if (size >= 7 && (Flags() & 1)) dataLeft_ = Get32(header_.data() + 7);
    crcFailed = (crc & 0xFFFF) != Get16(header_.data());
    return size >= 3 && !crcFailed;
  }

  std::uint8_t Type() const { return header_[4]; }
  std::uint16_t Flags() const { return static_cast<std::uint16_t>(Get16(header_.data() + 5)); }
  const Bytes& Header() const { return header_; }
  std::size_t MainOffset() const { return mainOffset_; }

  void StartFileData() { std::memset(chain_, 0, sizeof chain_); }

  std::size_t ReadData(std::uint8_t* buffer, std::size_t count) {
    const bool encrypted = Type() == 1 && (Flags() & 0x4000);
    std::size_t wanted = encrypted ? (count + 7) / 8 * 8 : count;
    std::size_t delivered = 0;
    while (wanted > 0 && dataLeft_ > 0) {
      const Bytes& v = volumes_[volume_];
      std::size_t n = dataLeft_ < wanted ? dataLeft_ : wanted;
      dataLeft_ -= static_cast<std::uint32_t>(n);
      std::size_t available = pos_ < v.size() ? v.size() - pos_ : 0;
      std::size_t got = n < available ? n : available;
      std::memcpy(buffer + delivered, v.data() + pos_, got);
      pos_ += n;
      delivered += got;
      wanted -= n;
      if (dataLeft_ == 0 && (Flags() & 0x2000)) {
        if (!OpenNextVolume()) break;
      }
    }
    if (encrypted && !password_.empty()) vex::DecryptCbc(key_, chain_, buffer, delivered);
    return delivered < count ? delivered : count;
  }

  bool OpenNextVolume() {
    if (volume_ + 1 >= volumes_.size()) return false;
    ++volume_;
    pos_ = 0;
    dataLeft_ = 0;
    if (!FindMainHeader()) return false;
    volumeNumbers.push_back(header_[17]);
    if (!ReadNextHeader()) return false;
    ++continuationParts;
    continuationPacked += Get32(header_.data() + 7);
    return true;
  }

  std::vector<int> volumeNumbers;
  bool crcFailed = false;
  int continuationParts = 0;
  std::uint32_t continuationPacked = 0;

 private:
  const std::vector<Bytes>& volumes_;
  std::string password_;
  vex::BlowfishKey key_{};
  std::uint8_t chain_[8] = {};
  std::size_t volume_ = 0;
  std::size_t pos_ = 0;
  std::uint32_t dataLeft_ = 0;
  std::size_t mainOffset_ = 0;
  Bytes header_;
};

// ---- tables --------------------------------------------------------------

void SortLengths(std::uint8_t* length, std::uint16_t* symbol, int left, int right) {
  int i = left, j = right;
  const int pivot = length[right];
  auto exchange = [&](int a, int b) {
    std::uint8_t l = length[a];
    length[a] = length[b];
    length[b] = l;
    std::uint16_t s = symbol[a];
    symbol[a] = symbol[b];
    symbol[b] = s;
  };
  do {
    while (length[i] > pivot) ++i;
    while (length[j] < pivot) --j;
    if (i <= j) {
      exchange(i, j);
      ++i;
      --j;
    }
  } while (i < j);
  if (left < j) {
    if (left < j - 1) SortLengths(length, symbol, left, j);
    else if (length[left] < length[j]) exchange(left, j);
  }
  if (i < right) {
    if (i < right - 1) SortLengths(length, symbol, i, right);
    else if (length[i] < length[right]) exchange(i, right);
  }
}

// ---- bit reader and decoder ----------------------------------------------

struct BitReader {
  std::uint8_t bytes[16384] = {};
  int wordPos = 0, bitPos = 0;
  std::uint32_t code = 0;
  Reader* reader = nullptr;  // null for comments

  std::uint32_t Word(int i) const { return Get32(bytes + 4 * i); }
  void Recompute() {
    code = bitPos == 0 ? Word(wordPos) : (Word(wordPos) << bitPos) | (Word(wordPos + 1) >> (32 - bitPos));
  }
  std::uint32_t Peek(int n) const { return code >> (32 - n); }
  void Skip(int n) {
    bitPos += n;
    wordPos += bitPos / 32;
    bitPos %= 32;
    if (reader == nullptr && wordPos >= 4093) wordPos = 0;
    if (wordPos == 4094) {
      std::memcpy(bytes, bytes + 4 * 4094, 8);
      wordPos -= 4094;
      if (reader) reader->ReadData(bytes + 8, 16376);
    }
    Recompute();
  }
  std::uint32_t Read(int n) {
    if (n == 0) return 0;
    std::uint32_t v = Peek(n);
    Skip(n);
    return v;
  }
};

struct Decoder {
  BitReader bits;
  bool overfull = false;
  std::uint16_t mainTable[2048], lengthTable[2048];
  std::uint8_t mainLengths[283], lengthLengths[256], preLengths[16];

  bool MakeTable(int nbits, int count, std::uint8_t* lengths, std::uint16_t* table) {
    std::uint8_t sorted[300];
    std::uint16_t symbols[300];
    for (int i = 0; i <= count; ++i) {
      sorted[i] = lengths[i];
      symbols[i] = static_cast<std::uint16_t>(i);
    }
    if (count != 0) SortLengths(sorted, symbols, 0, count);
    sorted[count + 1] = 0;
    int used = 0;
    while (used <= count && sorted[used] != 0) ++used;
    if (used < 2) {
      lengths[symbols[0]] = 1;
      if (used == 0) used = 1;
    }
    std::uint32_t pos = 0, full = 1u << nbits;
    for (int k = used - 1; k >= 0 && pos < full; --k) {
      // Lengths beyond the table width are not valid (damaged data).
      if (sorted[k] > nbits) {
        overfull = true;
        return false;
      }
      std::uint32_t w = 1u << (nbits - sorted[k]);
      if (pos + w > full) {
        overfull = true;
        return false;
      }
      for (std::uint32_t e = 0; e < w; ++e) table[pos + e] = symbols[k];
      pos += w;
    }
    return true;
  }

  bool ReadTable(std::uint16_t* table, std::uint8_t* lengths, int maxSymbol) {
    std::memset(lengths, 0, maxSymbol);
    std::memset(table, 0, 2048 * sizeof table[0]);
    int count = static_cast<int>(bits.Read(9));
    if (count > maxSymbol) count = maxSymbol;
    for (int i = count + 1; i <= maxSymbol; ++i) lengths[i] = 0;
    const int lowBase = static_cast<int>(bits.Read(4));
    const int top = static_cast<int>(bits.Read(4));
    for (int i = 0; i <= top; ++i) preLengths[i] = static_cast<std::uint8_t>(bits.Read(3));
    if (!MakeTable(7, top, preLengths, table)) return false;
    int i = 0;
    while (i <= count) {
      int c = table[bits.Peek(7)];
      bits.Skip(preLengths[c]);
      if (c < top) {
        lengths[i++] = static_cast<std::uint8_t>(c);
      } else {
        int run = static_cast<int>(bits.Read(4)) + 4;
        for (; run > 0 && i <= count; --run) lengths[i++] = 0;
      }
    }
    if (top != 0)
      for (i = 1; i <= count; ++i) lengths[i] = static_cast<std::uint8_t>((lengths[i - 1] + lengths[i]) % top);
    for (i = 0; i <= count; ++i)
      if (lengths[i] != 0) lengths[i] = static_cast<std::uint8_t>(lengths[i] + lowBase);
    return MakeTable(11, count, lengths, table);
  }
};

// The dictionary: one ring large enough for every dictionary size.
struct Dictionary {
  explicit Dictionary(int bits) : size(1u << bits), ring(size, 0xCC) {}
  std::uint32_t size;
  std::vector<std::uint8_t> ring;
  std::uint32_t pos = 0;
  Bytes* out = nullptr;  // receives every byte as it is produced
  void Put(std::uint8_t b) {
    ring[pos] = b;
    pos = (pos + 1) % size;
    if (out) out->push_back(b);
  }
};

struct LzState {
  std::uint32_t recent[4] = {};
  int newest = 0;
  std::uint16_t blockLeft = 0;
};

// Decodes symbols until `limit` bytes are produced; returns the count.
std::uint32_t DecodeSymbols(Decoder& d, LzState& s, Dictionary& dict, std::uint32_t limit) {
  std::uint32_t produced = 0;
  while (produced < limit) {
    if (s.blockLeft == 0) {
      if (!d.ReadTable(d.mainTable, d.mainLengths, 282) || !d.ReadTable(d.lengthTable, d.lengthLengths, 255))
        return produced;
      s.blockLeft = static_cast<std::uint16_t>(d.bits.Read(15));
    }
    int sym = d.mainTable[d.bits.Peek(11)];
    d.bits.Skip(d.mainLengths[sym]);
    --s.blockLeft;
    if (sym <= 255) {
      dict.Put(static_cast<std::uint8_t>(sym));
      ++produced;
      continue;
    }
    std::uint32_t dist, base;
    if (sym <= 259) {
      int k = sym - 256;
      dist = s.recent[(s.newest - k + 4) % 4];
      for (int j = k; j >= 1; --j) s.recent[(s.newest - j + 4) % 4] = s.recent[(s.newest - j + 1 + 4) % 4];
      s.recent[s.newest] = dist;
      base = k <= 1 ? 2 : 3;
    } else {
      int c = sym - 260;
      dist = c <= 1 ? static_cast<std::uint32_t>(c) : (1u << (c - 1)) + d.bits.Read(c - 1);
      s.newest = (s.newest + 1) % 4;
      s.recent[s.newest] = dist;
      base = dist <= 255 ? 2 : dist <= 8191 ? 3 : 4;
    }
    int l = d.lengthTable[d.bits.Peek(11)];
    d.bits.Skip(d.lengthLengths[l]);
    std::uint32_t length = l + base;
    std::uint32_t src = (dict.pos + dict.size - (dist + 1)) % dict.size;
    for (std::uint32_t n = 0; n < length; ++n) {
      dict.Put(dict.ring[src]);
      src = (src + 1) % dict.size;
    }
    produced += length;
  }
  return produced;
}

Bytes DecodeFile(Reader& reader, Dictionary& dict, bool resetDictionary, std::uint8_t method, std::uint32_t size) {
  Bytes out;
  dict.out = &out;
  reader.StartFileData();
  if (resetDictionary) dict.pos = 0;
  std::int64_t bytesLeft = size;
  if (method == 0) {
    std::uint8_t buffer[4096];
    while (bytesLeft > 0) {
      std::size_t n = bytesLeft < 4096 ? static_cast<std::size_t>(bytesLeft) : 4096;
      std::size_t r = reader.ReadData(buffer, n);
      if (r == 0) break;
      for (std::size_t i = 0; i < r; ++i) dict.Put(buffer[i]);
      bytesLeft -= static_cast<std::int64_t>(r);
    }
    dict.out = nullptr;
    return out;
  }
  if (method != 1) {
    dict.out = nullptr;
    return out;
  }
  static Decoder d;
  d = Decoder{};
  d.bits.reader = &reader;
  reader.ReadData(d.bits.bytes, 16384);
  d.bits.Recompute();
  LzState s;
  while (bytesLeft > 0) {
    std::uint32_t limit = bytesLeft < 32509 ? static_cast<std::uint32_t>(bytesLeft) : 32509;
    std::uint32_t produced = DecodeSymbols(d, s, dict, limit);
    if (produced == 0) break;
    bytesLeft -= produced;
    if (d.overfull) break;
  }
  dict.out = nullptr;
  return out;
}

std::optional<std::string> CommentAt(const Bytes& header, std::size_t sizeOffset) {
  if (sizeOffset + 2 > header.size()) return std::nullopt;
  std::uint32_t size = Get16(header.data() + sizeOffset);
  if (sizeOffset + 2 + size > header.size()) return std::nullopt;
  return DecodeComment(header.data() + sizeOffset + 2, size);
}

}  // namespace

std::uint32_t CrcRegister(const std::uint8_t* data, std::size_t size) {
  std::uint32_t table[256];
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0);
    table[i] = c;
  }
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

std::string DecodeComment(const std::uint8_t* data, std::size_t size, std::size_t capacity) {
  if (size == 0) return {};
  static Decoder d;
  d = Decoder{};
  std::memcpy(d.bits.bytes, data, size < 16384 ? size : 16384);
  d.bits.Recompute();
  std::uint32_t outLen = d.bits.Read(15);
  if (outLen >= capacity) outLen = static_cast<std::uint32_t>(capacity - 1);
  std::string out(outLen, '\0');
  if (!d.ReadTable(d.mainTable, d.mainLengths, 282)) return {};
  std::uint16_t context[511] = {};
  std::uint32_t pos = 0, src = 0;
  while (pos < outLen) {
    if (pos > 1) {
      unsigned h = static_cast<std::uint8_t>(out[pos - 1]) + static_cast<std::uint8_t>(out[pos - 2]);
      src = context[h];
      context[h] = static_cast<std::uint16_t>(pos);
    }
    int s = d.mainTable[d.bits.Peek(11)];
    d.bits.Skip(d.mainLengths[s]);
    if (s <= 255) {
      out[pos++] = static_cast<char>(s);
    } else {
      for (int n = 0; n < s - 254 && pos < outLen; ++n) out[pos++] = out[src++];
    }
  }
  return out;
}

Archive Read(const std::vector<Bytes>& volumes, const std::string& password, int ringBits) {
  Archive archive;
  if (volumes.empty()) return archive;
  Reader reader(volumes, password);
  if (!reader.FindMainHeader()) return archive;
  archive.found = true;
  archive.mainHeaderOffset = reader.MainOffset();
  const Bytes& main = reader.Header();
  archive.mainFlags = reader.Flags();
  archive.volumeNumbers.push_back(main[17]);
  archive.created = Get32(main.data() + 18);
  const std::size_t authLength = main[30];
  archive.authenticity.assign(main.begin() + 31, main.begin() + 31 + authLength);
  if (archive.mainFlags & 2) archive.comment = CommentAt(main, 31 + authLength);
  const bool solid = archive.mainFlags & 0x8000;

  Dictionary dict(ringBits);
  bool firstFile = true;
  for (;;) {
    if (!reader.ReadNextHeader()) {
      if (reader.crcFailed) ++archive.brokenHeaders;
      break;
    }
    if (reader.Type() != 1) continue;
    const Bytes h = reader.Header();
    File f;
    f.firstFlags = reader.Flags();
    f.size = Get32(h.data() + 11);
    f.method = h[27];
    f.parameter = static_cast<std::uint16_t>(Get16(h.data() + 29));
    const std::size_t nameLength = Get16(h.data() + 33);
    f.name.assign(h.begin() + 35, h.begin() + 35 + nameLength);
    if (f.firstFlags & 2) f.comment = CommentAt(h, 35 + nameLength);
    reader.continuationParts = 0;
    reader.continuationPacked = 0;
    f.data = DecodeFile(reader, dict, !solid || firstFile, f.method, f.size);
    firstFile = false;
    const Bytes& last = reader.Header();  // the last part's header after a volume change
    f.lastFlags = static_cast<std::uint16_t>(Get16(last.data() + 5));
    f.time = static_cast<std::uint16_t>(Get16(last.data() + 15));
    f.date = static_cast<std::uint16_t>(Get16(last.data() + 17));
    f.attributes = Get32(last.data() + 19);
    f.storedCrc = Get32(last.data() + 23);
    f.crc = CrcRegister(f.data.data(), f.data.size());
    f.parts = 1 + reader.continuationParts;
    f.packedTotal = Get32(h.data() + 7) + reader.continuationPacked;
    archive.files.push_back(std::move(f));
  }
  archive.volumeNumbers.insert(archive.volumeNumbers.end(), reader.volumeNumbers.begin(), reader.volumeNumbers.end());
  return archive;
}

}  // namespace reference
