#include "unpackers/backends/arj_headers.h"

#include <zlib.h>

#include "dos/files/dostime.h"
#include "dos/files/files.h"
#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/read_ahead.h"

namespace unpack {

namespace {

constexpr std::uint32_t kMaxHeader = 2600;
constexpr std::uint64_t kSearchLimit = 1 << 20;  // a self-extractor's stub before the archive

// File flags.
constexpr std::uint8_t kGarbled = 0x01, kVolume = 0x04, kExtFile = 0x08;
// Host systems: archives made on UNIX keep the time in its own form.
constexpr std::uint8_t kUnixHost = 2;
// File types.
constexpr std::uint8_t kBinary = 0, kText = 1, kMainHeader = 2, kDirectory = 3;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }

const char* MethodName(std::uint8_t m) {
  switch (m) {
    case 0: return "Stored";
    case 1:
    case 2:
    case 3: return "Packed";
    case 4: return "Fastest";
    default: return "Unknown";
  }
}

struct Header {
  std::vector<unsigned char> basic;  // the basic header's bytes
  std::uint64_t dataAt = 0;          // where the member's data starts
  bool end = false;                  // the end-of-archive header
};

// Reads the header at offset: false when there is none (bad id, size or CRC).
bool ReadHeader(ReadAhead& f, std::uint64_t offset, Header& h) {
  f.Seek(offset);
  const unsigned char* id = f.Take(4);
  if (!id || id[0] != 0x60 || id[1] != 0xEA) return false;
  std::uint32_t size = U16(id + 2);
  h.end = size == 0;
  if (h.end) {
    h.dataAt = offset + 4;
    return true;
  }
  if (size < 30 || size > kMaxHeader) return false;
  const unsigned char* basic = f.Take(size + 4);
  if (!basic || crc32(0, basic, size) != U32(basic + size)) return false;
  h.basic.assign(basic, basic + size);
  // Extended headers: size, bytes, CRC, until a size of 0.
  for (;;) {
    const unsigned char* ext = f.Take(2);
    if (!ext) return false;
    if (U16(ext) == 0) break;
    f.Consume(U16(ext) + 4u);
  }
  h.dataAt = f.Position();
  return true;
}

std::string StoredName(const Header& h) {
  std::size_t at = h.basic[0];
  std::string name;
  while (at < h.basic.size() && h.basic[at]) name += static_cast<char>(h.basic[at++]);
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// Finds the main header (offset 0, or after a self-extractor's stub): the
// first 60 EA whose header passes its checks and is a main header.
bool FindMain(ReadAhead& f, std::uint64_t size, Header& main, std::uint64_t& found, std::uint64_t& next) {
  std::uint64_t limit = std::min<std::uint64_t>(size, kSearchLimit);
  for (std::uint64_t at = 0; at + 4 <= limit; ++at) {
    f.Seek(at);
    const unsigned char* b = f.Ahead(2);
    if (!b) return false;
    if (b[0] != 0x60 || b[1] != 0xEA) continue;
    if (ReadHeader(f, at, main) && !main.end && main.basic[6] == kMainHeader) {
      found = at;
      next = main.dataAt;
      return true;
    }
  }
  return false;
}

// Walks the member headers of one volume. True when the archive goes on in
// the next volume.
bool WalkVolume(ReadAhead& f, std::uint64_t fileSize, std::uint64_t at, bool mainSaysVolume, ArjArchive& out) {
  bool goesOn = mainSaysVolume;
  for (;;) {
    Header h;
    std::uint64_t headerAt = at;
    if (!ReadHeader(f, at, h)) {
      out.damaged = true;
      out.error = "broken header";
      return false;
    }
    if (h.end) return goesOn;
    const unsigned char* b = h.basic.data();
    std::uint8_t flags = b[4], type = b[6];
    std::uint32_t packed = U32(b + 12);
    at = h.dataAt + packed;
    if (at > fileSize) {
      out.damaged = true;
      out.error = "archive ends inside a member";
      return false;
    }
    if (type != kBinary && type != kText && type != kDirectory) continue;  // labels, chapters
    std::string name = StoredName(h);
    Piece piece;
    piece.size = U32(b + 16);
    piece.crc = U32(b + 20);
    if ((flags & kExtFile) && !out.members.empty() && out.members.back().header.name == name) {
      ArjMember& m = out.members.back();
      piece.offset = m.header.size;
      m.header.size += piece.size;
      m.header.packed += packed;
      m.pieces.push_back(piece);
      m.incomplete = flags & kVolume;
    } else {
      ArjMember m;
      m.header.name = name;
      m.header.size = piece.size;
      m.header.packed = packed;
      std::uint32_t stamp = U32(b + 8);
      if (b[3] == kUnixHost) {
        dos::HostTimeToDos(static_cast<std::time_t>(stamp), m.header.time, m.header.date);
      } else {
        m.header.time = static_cast<std::uint16_t>(stamp);
        m.header.date = static_cast<std::uint16_t>(stamp >> 16);
      }
      m.header.attr = b[3] == 0 || b[3] >= 10 ? static_cast<std::uint8_t>(U16(b + 26) & 0x27)
                                              : static_cast<std::uint8_t>(dos::kAttrArchive);
      m.header.isDir = type == kDirectory;
      m.garbled = flags & kGarbled;
      m.header.encrypted = m.garbled;
      m.header.method = MethodName(b[5]);
      m.pieces.push_back(piece);
      m.incomplete = flags & kVolume;
      out.members.push_back(m);
    }
    if (type != kDirectory)
      out.records.push_back({out.volumes.size() - 1, out.members.size() - 1, headerAt, h.dataAt, packed});
    if (flags & kVolume) goesOn = true;
  }
}

}  // namespace

std::string NextArjVolume(const std::string& dosName) {
  std::size_t cut = dosName.find_last_of("\\:");
  std::size_t dot = dosName.rfind('.');
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return dosName + ".A01";
  std::string ext = dosName.substr(dot + 1);
  int number = 0;
  if (ext.size() == 3 && ext[1] >= '0' && ext[1] <= '9' && ext[2] >= '0' && ext[2] <= '9')
    number = (ext[1] - '0') * 10 + (ext[2] - '0');
  ++number;
  char digits[4];
  digits[0] = ext.empty() ? 'A' : ext[0];
  if (number > 99) digits[0] = static_cast<char>('0' + number / 100 % 10);
  digits[1] = static_cast<char>('0' + number / 10 % 10);
  digits[2] = static_cast<char>('0' + number % 10);
  digits[3] = 0;
  return dosName.substr(0, dot + 1) + digits;
}

bool ReadArjArchive(const std::string& dosArchive, ArjArchive& out, bool& cannotOpen) {
  cannotOpen = false;
  std::string volume = dosArchive;
  for (int n = 0; n < 1000; ++n) {
    DosStream f;
    if (f.Open(volume)) {
      if (n == 0) {
        cannotOpen = true;
        return false;
      }
      out.damaged = true;
      out.error = "volume " + volume + " is missing";
      return true;
    }
    Header main;
    std::uint64_t mainAt = 0, at = 0, size = f.Size();
    ReadAhead ahead(f);
    if (!FindMain(ahead, size, main, mainAt, at)) {
      if (n == 0) return false;
      out.damaged = true;
      out.error = volume + " is not the next volume";
      return true;
    }
    out.volumes.push_back(volume);
    out.mainAt.push_back(mainAt);
    out.mainEnd.push_back(at);
    bool mainSaysVolume = main.basic[4] & kVolume;
    if (mainSaysVolume) out.multiVolume = true;
    if (!WalkVolume(ahead, size, at, mainSaysVolume, out)) return true;
    out.multiVolume = true;
    volume = NextArjVolume(volume);
  }
  return true;
}

}  // namespace unpack
