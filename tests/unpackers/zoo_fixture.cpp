#include "tests/unpackers/zoo_fixture.h"

#include <unordered_map>
#include "tests/support/le_bytes.h"

namespace {

using testbytes::PutLe16;
using testbytes::PutLe32;

void Put32At(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

constexpr std::uint32_t kTag = 0xFDC4A7DC;

class BitWriter {
 public:
  void Put(unsigned code, unsigned bits) {
    value_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      out_ += static_cast<char>(value_ & 0xFF);
      value_ >>= 8;
      count_ -= 8;
    }
  }
  std::string Done() {
    if (count_) out_ += static_cast<char>(value_ & 0xFF);
    return out_;
  }

 private:
  std::string out_;
  std::uint64_t value_ = 0;
  unsigned count_ = 0;
};

}  // namespace

std::uint16_t ZooCrc16(const std::string& data) {
  std::uint16_t crc = 0;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = static_cast<std::uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

std::string ZooLzw(const std::string& data) {
  BitWriter w;
  // The decoder's code width, followed code by code: it adds a string for
  // every code but the first after a clear, one code behind the encoder.
  unsigned bits = 9, limit = 512, decoderNext = 258;
  bool decoderHasOld = false;
  auto emit = [&](unsigned code) {
    w.Put(code, bits);
    if (code == 256) {
      bits = 9, limit = 512, decoderNext = 258, decoderHasOld = false;
      return;
    }
    if (code == 257) return;
    if (!decoderHasOld) {
      decoderHasOld = true;
      return;
    }
    if (decoderNext < 8192 && ++decoderNext >= limit && bits < 13) {
      ++bits;
      limit <<= 1;
    }
  };
  emit(256);
  if (!data.empty()) {
    std::unordered_map<std::uint32_t, unsigned> table;
    unsigned next = 258, code = static_cast<unsigned char>(data[0]);
    for (std::size_t i = 1; i < data.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(data[i]);
      auto found = table.find(code << 8 | c);
      if (found != table.end()) {
        code = found->second;
        continue;
      }
      emit(code);
      if (next < 8192) {
        table[code << 8 | c] = next++;
      } else {
        emit(256);
        table.clear();
        next = 258;
      }
      code = c;
    }
    emit(code);
  }
  emit(257);
  return w.Done();
}

std::string ZooArchive(const std::vector<ZooMember>& members, const std::string& archiveComment) {
  std::string out = "ZOO 2.10 Archive.\x1A";
  out.resize(20, '\0');
  PutLe32(out, kTag);
  const std::uint32_t start = static_cast<std::uint32_t>(42 + archiveComment.size());
  PutLe32(out, start);
  PutLe32(out, static_cast<std::uint32_t>(-static_cast<std::int64_t>(start)));
  out += '\x02';
  out += '\x01';
  out += '\x01';  // header type
  PutLe32(out, archiveComment.empty() ? 0 : 42);
  PutLe16(out, static_cast<unsigned>(archiveComment.size()));
  out += '\x01';
  out += archiveComment;
  for (const ZooMember& m : members) {
    const std::size_t at = out.size();
    std::string packed = m.method == 0 ? m.data : m.method == 1 ? ZooLzw(m.data) : m.packed;
    std::string var;
    if (m.type == 2) {
      var += static_cast<char>(m.longName.empty() ? 0 : m.longName.size() + 1);
      var += static_cast<char>(m.dir.empty() ? 0 : m.dir.size() + 1);
      if (!m.longName.empty()) var += m.longName + '\0';
      if (!m.dir.empty()) var += m.dir + '\0';
      PutLe16(var, 0);              // system
      var += std::string(3, '\0');  // attributes
      var += static_cast<char>(m.version ? 0x80 : 0);
      PutLe16(var, m.version);
    }
    const std::size_t fixed = m.type == 2 ? 56 : 51;
    const std::uint32_t comment = m.comment.empty() ? 0 : static_cast<std::uint32_t>(at + fixed + var.size());
    const std::uint32_t data = static_cast<std::uint32_t>(at + fixed + var.size() + m.comment.size());
    PutLe32(out, kTag);
    out += static_cast<char>(m.type);
    out += static_cast<char>(m.method);
    PutLe32(out, static_cast<std::uint32_t>(data + packed.size()));  // next
    PutLe32(out, data);
    PutLe16(out, (14 << 9) | (6 << 5) | 15);  // 1994-06-15
    PutLe16(out, (13 << 11) | (30 << 5));     // 13:30
    PutLe16(out, static_cast<std::uint16_t>(ZooCrc16(m.data) ^ (m.badCrc ? 1 : 0)));
    PutLe32(out, static_cast<std::uint32_t>(m.data.size()));
    PutLe32(out, static_cast<std::uint32_t>(packed.size()));
    out += '\x02';
    out += '\x01';
    out += static_cast<char>(m.deleted ? 1 : 0);
    out += '\0';
    PutLe32(out, comment);
    PutLe16(out, static_cast<unsigned>(m.comment.size()));
    std::string name = m.name;
    name.resize(13, '\0');
    out += name;
    if (m.type == 2) {
      PutLe16(out, static_cast<unsigned>(var.size()));
      out += '\0';      // time zone
      PutLe16(out, 0);  // entry CRC (not checked)
    }
    out += var + m.comment + packed;
  }
  // The entry that ends the chain.
  const std::size_t end = out.size();
  PutLe32(out, kTag);
  out += '\x02';
  out += std::string(51, '\0');
  Put32At(out, end + 6, 0);
  return out;
}

std::string FirstLhaData(const std::string& lzh) {
  if (lzh.size() < 22) return "";
  const std::size_t headerSize = static_cast<unsigned char>(lzh[0]);
  const std::uint32_t packed = static_cast<unsigned char>(lzh[7]) | static_cast<unsigned char>(lzh[8]) << 8 |
                               static_cast<unsigned char>(lzh[9]) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(lzh[10])) << 24;
  return lzh.substr(headerSize + 2, packed);
}
