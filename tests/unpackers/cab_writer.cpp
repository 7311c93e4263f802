#include "tests/unpackers/cab_writer.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include "tests/support/le_bytes.h"

namespace {

using testbytes::PutLe16;
using testbytes::PutLe32;

constexpr std::size_t kBlock = 32768;

struct Block {
  std::string packed;
  unsigned size = 0;  // unpacked bytes
};

// LZX reads its bits from 16-bit little-endian words, the highest bit first.
class LzxBits {
 public:
  void Put(std::uint32_t value, unsigned bits) {
    while (bits--) {
      word_ = static_cast<std::uint16_t>(word_ << 1 | ((value >> bits) & 1));
      if (++used_ == 16) Flush();
    }
  }
  // To the next word boundary; at a boundary already, a whole word of
  // padding, as the decoder skips 1 to 16 bits before uncompressed data.
  void Align() {
    if (used_ == 0) Put(0, 16);
    else Put(0, 16 - used_);
  }
  std::string out;

 private:
  void Flush() {
    PutLe16(out, word_);
    word_ = 0;
    used_ = 0;
  }
  std::uint16_t word_ = 0;
  unsigned used_ = 0;
};

std::string Deflated(const std::string& chunk, const std::string& before) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  if (!before.empty())
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(before.data()), static_cast<uInt>(before.size()));
  std::string out(deflateBound(&z, static_cast<uLong>(chunk.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
  z.avail_in = static_cast<uInt>(chunk.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int r = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (r != Z_STREAM_END) throw std::runtime_error("deflate");
  return "CK" + out;
}

// One uncompressed LZX block per 32 KB frame: block type 3, its 24-bit
// size, alignment, the three repeated offsets, the bytes, a pad byte after
// an odd count. The folder's first frame starts with the "no E8
// translation" bit.
std::string LzxFrame(const std::string& chunk, bool first) {
  LzxBits bits;
  if (first) bits.Put(0, 1);
  bits.Put(3, 3);
  bits.Put(static_cast<std::uint32_t>(chunk.size()), 24);
  bits.Align();
  std::string out = bits.out;
  for (int r = 0; r < 3; ++r) PutLe32(out, 1);
  out += chunk;
  if (chunk.size() & 1) out += '\0';
  return out;
}

// Quantum's adaptive models: symbols with cumulative frequencies, highest
// first (cum[0] the total, cum[n] 0), each coded symbol's frequency raised
// by 8. The literal-only stream stays below the total of 3800 at which the
// decoder would rescale, so no rescaling is written here.
struct QuantumModel {
  QuantumModel(unsigned start, unsigned n) : cum(n + 1) {
    for (unsigned i = 0; i <= n; ++i) {
      cum[i] = n - i;
      if (i < n) sym.push_back(start + i);
    }
  }
  std::vector<unsigned> cum, sym;
};

// The arithmetic coder the Quantum decoder mirrors: 16-bit low and high,
// bits out highest first, the middle-straddling case held back as pending
// bits.
class QuantumCoder {
 public:
  void Encode(QuantumModel& model, unsigned symbol) {
    std::size_t j = 0;
    while (model.sym[j] != symbol) ++j;
    const std::uint32_t range = ((high_ - low_) & 0xFFFF) + 1, total = model.cum[0];
    const std::uint32_t high = low_ + model.cum[j] * range / total - 1;
    const std::uint32_t low = low_ + model.cum[j + 1] * range / total;
    high_ = high & 0xFFFF;
    low_ = low & 0xFFFF;
    for (std::size_t k = 0; k <= j; ++k) model.cum[k] += 8;
    if (model.cum[0] > 3800) throw std::logic_error("Quantum data too long for the literal-only writer");
    for (;;) {
      if (((low_ ^ high_) & 0x8000) == 0) {
        Bit(low_ >> 15);
        for (; pending_; --pending_) Bit(~low_ >> 15 & 1);
      } else if ((low_ & 0x4000) && !(high_ & 0x4000)) {
        ++pending_;
        low_ &= 0x3FFF;
        high_ |= 0x4000;
      } else {
        break;
      }
      low_ = (low_ << 1) & 0xFFFF;
      high_ = ((high_ << 1) | 1) & 0xFFFF;
    }
  }
  // All 16 bits of low (the decoder's last window falls on it), then
  // bytes of padding for the decoder's read-ahead.
  std::string Finish() {
    Bit(low_ >> 15);
    for (; pending_; --pending_) Bit(~low_ >> 15 & 1);
    for (int b = 14; b >= 0; --b) Bit(low_ >> b & 1);
    while (used_) Bit(0);
    return out_ + std::string(4, '\0');
  }

 private:
  void Bit(unsigned b) {
    byte_ = static_cast<unsigned char>(byte_ << 1 | (b & 1));
    if (++used_ == 8) {
      out_ += static_cast<char>(byte_);
      byte_ = 0;
      used_ = 0;
    }
  }
  std::uint32_t low_ = 0, high_ = 0xFFFF;
  unsigned pending_ = 0, used_ = 0;
  unsigned char byte_ = 0;
  std::string out_;
};

// Literals only: the selector model picks the literal model of the byte's
// quarter (0 to 3), which codes the byte.
std::string QuantumLiterals(const std::string& data) {
  QuantumModel selector(0, 7);
  std::vector<QuantumModel> literals;
  for (unsigned q = 0; q < 4; ++q) literals.emplace_back(q * 64, 64);
  QuantumCoder coder;
  for (char c : data) {
    const unsigned byte = static_cast<unsigned char>(c);
    coder.Encode(selector, byte >> 6);
    coder.Encode(literals[byte >> 6], byte);
  }
  return coder.Finish();
}

std::vector<Block> FolderBlocks(const CabFolder& folder) {
  std::string data;
  for (const CabMember& m : folder.files) data += m.data;
  std::vector<Block> blocks;
  for (std::size_t at = 0; at < data.size(); at += kBlock) {
    const std::string chunk = data.substr(at, kBlock);
    Block b;
    b.size = static_cast<unsigned>(chunk.size());
    switch (folder.method) {
      case CabMethod::kStored: b.packed = chunk; break;
      case CabMethod::kMszip: b.packed = Deflated(chunk, at ? data.substr(at - kBlock, kBlock) : ""); break;
      case CabMethod::kLzx: b.packed = LzxFrame(chunk, at == 0); break;
      case CabMethod::kQuantum:
        if (data.size() > kBlock) throw std::logic_error("Quantum data of more than one block");
        b.packed = QuantumLiterals(chunk);
        break;
    }
    blocks.push_back(std::move(b));
  }
  return blocks;
}

unsigned CompressionType(const CabFolder& folder) {
  switch (folder.method) {
    case CabMethod::kStored: return 0;
    case CabMethod::kMszip: return 1;
    case CabMethod::kLzx: return 3 | (folder.lzxWindowBits << 8);
    case CabMethod::kQuantum: return 2 | (folder.lzxWindowBits << 8);
  }
  return 0;
}

}  // namespace

std::uint32_t CabChecksum(const unsigned char* data, std::size_t size, std::uint32_t seed) {
  std::uint32_t sum = seed;
  std::size_t i = 0;
  for (; i + 4 <= size; i += 4)
    sum ^= static_cast<std::uint32_t>(data[i]) | static_cast<std::uint32_t>(data[i + 1]) << 8 |
           static_cast<std::uint32_t>(data[i + 2]) << 16 | static_cast<std::uint32_t>(data[i + 3]) << 24;
  // The last one to three bytes, the first of them highest.
  std::uint32_t tail = 0;
  for (; i < size; ++i) tail = tail << 8 | data[i];
  return sum ^ tail;
}

std::vector<std::string> CabSet(const std::vector<CabFolder>& folders, const std::vector<CabSetCabinet>& cabinets,
                                std::uint16_t setId) {
  // Every folder's blocks in one row. Cabinet c begins the blocks from
  // begins[c] on; the last one it begins is split when its folder goes on
  // in the next block: the first half of its packed bytes here (with an
  // unpacked size of 0), the rest at the start of the next cabinet.
  struct Placed {
    const Block* block;
    std::size_t folder, index;  // the folder and the block's number in it
    std::size_t first, last;    // the cabinets holding its first and its last part
  };
  std::vector<std::vector<Block>> packed;
  for (const CabFolder& f : folders) packed.push_back(FolderBlocks(f));
  std::vector<Placed> row;
  for (std::size_t f = 0; f < folders.size(); ++f)
    for (std::size_t b = 0; b < packed[f].size(); ++b) row.push_back({&packed[f][b], f, b, 0, 0});
  const std::size_t n = cabinets.size();
  std::size_t at = 0;
  for (std::size_t c = 0; c < n; ++c) {
    const std::size_t end = c + 1 < n ? std::min(row.size(), at + cabinets[c].blocks) : row.size();
    for (; at < end; ++at) row[at].first = row[at].last = c;
    if (c + 1 < n && at > 0 && at < row.size() && row[at].folder == row[at - 1].folder) row[at - 1].last = c + 1;
  }
  // Where byte `offset` of folder f lies: the block's cabinets (a folder
  // without blocks: where the next block, or the end, is).
  auto blockOf = [&](std::size_t f, std::size_t offset) -> std::pair<std::size_t, std::size_t> {
    std::size_t i = 0;
    while (i < row.size() && row[i].folder < f) ++i;
    if (i == row.size() || row[i].folder != f) {
      const std::size_t c = i < row.size() ? row[i].first : n - 1;
      return {c, c};
    }
    std::size_t b = std::min(offset / kBlock, packed[f].size() - 1);
    return {row[i + b].first, row[i + b].last};
  };

  std::vector<std::string> out;
  for (std::size_t c = 0; c < n; ++c) {
    std::string names;
    unsigned flags = 0;
    if (c > 0) {
      flags |= 0x01;
      names += cabinets[c - 1].name + '\0' + cabinets[c - 1].disk + '\0';
    }
    if (c + 1 < n) {
      flags |= 0x02;
      names += cabinets[c + 1].name + '\0' + cabinets[c + 1].disk + '\0';
    }
    // The folders with a part here, and each one's blocks (or parts of them).
    std::vector<std::size_t> here;
    std::vector<std::string> folderData;
    std::vector<unsigned> folderBlocks;
    for (std::size_t f = 0; f < folders.size(); ++f) {
      std::string data;
      unsigned count = 0;
      for (const Placed& p : row) {
        if (p.folder != f || c < p.first || c > p.last) continue;
        std::string part = p.block->packed;
        unsigned size = p.block->size;
        const std::size_t half = part.size() / 2;
        if (p.first != p.last) {
          if (c == p.first) {
            part.resize(half);
            size = 0;
          } else {
            part = part.substr(half);
          }
        }
        std::string sizes;
        PutLe16(sizes, static_cast<unsigned>(part.size()));
        PutLe16(sizes, size);
        std::uint32_t sum =
            CabChecksum(reinterpret_cast<const unsigned char*>(sizes.data()), 4,
                        CabChecksum(reinterpret_cast<const unsigned char*>(part.data()), part.size(), 0));
        if (cabinets[c].badChecksum && here.empty() && data.empty()) sum ^= 0x5A5A;
        PutLe32(data, sum);
        data += sizes + part;
        ++count;
      }
      const bool empty = packed[f].empty() && blockOf(f, 0).first == c;
      if (count || empty) {
        here.push_back(f);
        folderData.push_back(data);
        folderBlocks.push_back(count);
      }
    }
    unsigned fileCount = 0;
    std::string files;
    for (std::size_t i = 0; i < here.size(); ++i) {
      const std::size_t f = here[i];
      std::size_t offset = 0;
      bool fromBefore = false;  // the folder's entries here so far are continued from the cabinet before
      for (const CabMember& m : folders[f].files) {
        const std::size_t first = blockOf(f, offset).first;
        const std::size_t last = blockOf(f, m.data.empty() ? offset : offset + m.data.size() - 1).second;
        if (first <= c && c <= last) {
          unsigned index = static_cast<unsigned>(i);
          if (first < c && last > c) index = 0xFFFF;
          else if (first < c) index = 0xFFFD;
          else if (last > c) index = 0xFFFE;
          // A folder that goes on from the cabinet before holds nothing but
          // the files continued from there (libmspack keeps the entries of
          // the cabinet before for it).
          if (first < c) fromBefore = true;
          else if (fromBefore) throw std::logic_error("a file begins in a folder continued from the cabinet before");
          PutLe32(files, static_cast<std::uint32_t>(m.data.size()));
          PutLe32(files, static_cast<std::uint32_t>(offset));
          PutLe16(files, index);
          PutLe16(files, m.date);
          PutLe16(files, m.time);
          PutLe16(files, m.attribs);
          files += m.name + '\0';
          ++fileCount;
        }
        offset += m.data.size();
      }
    }
    const std::size_t headerSize = 36 + names.size();
    std::size_t dataAt = headerSize + 8 * here.size() + files.size();
    std::string entries, data;
    for (std::size_t i = 0; i < here.size(); ++i) {
      PutLe32(entries, static_cast<std::uint32_t>(dataAt));
      PutLe16(entries, folderBlocks[i]);
      PutLe16(entries, CompressionType(folders[here[i]]));
      dataAt += folderData[i].size();
      data += folderData[i];
    }
    std::string cab = "MSCF";
    PutLe32(cab, 0);
    PutLe32(cab, static_cast<std::uint32_t>(dataAt));
    PutLe32(cab, 0);
    PutLe32(cab, static_cast<std::uint32_t>(headerSize + entries.size()));
    PutLe32(cab, 0);
    cab += '\x03';
    cab += '\x01';
    PutLe16(cab, static_cast<unsigned>(here.size()));
    PutLe16(cab, fileCount);
    PutLe16(cab, flags);
    PutLe16(cab, setId);
    PutLe16(cab, static_cast<unsigned>(c));
    out.push_back(cab + names + entries + files + data);
  }
  return out;
}

std::string Cabinet(const std::vector<CabFolder>& folders) { return CabSet(folders, {{"ONE.CAB", "Disk 1", 0}})[0]; }
