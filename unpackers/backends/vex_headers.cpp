#include "unpackers/backends/vex_headers.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "unpackers/backends/dos_stream.h"

namespace unpack {

namespace {

constexpr std::uint64_t kSearchLimit = 0x1C00000;  // as far as DEVEX looks for the main header
constexpr std::uint16_t kHasSize = 0x0001, kContinued = 0x1000, kGoesOn = 0x2000, kEncrypted = 0x4000;
constexpr std::uint8_t kMainType = 0, kFileType = 1, kDirAttr = 0x10;
const char kSignature[] = "**VEX**";

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }

// The CRC register as VEX keeps it: started at all ones, never complemented.
std::uint16_t HeaderCrc(const std::vector<unsigned char>& body) {
  return static_cast<std::uint16_t>(~crc32(0, body.data(), static_cast<uInt>(body.size())));
}

struct Header {
  std::vector<unsigned char> bytes;  // from offset 0, the CRC field included
  std::uint64_t next = 0;            // the offset after the header and its data
  std::uint32_t dataSize = 0;
};

bool ReadHeader(DosStream& f, std::uint64_t at, Header& h) {
  unsigned char head[4];
  if (f.ReadAt(at, head, 4) != 4) return false;
  std::uint16_t size = U16(head + 2);
  if (size < 3) return false;
  std::vector<unsigned char> body(size);
  if (f.ReadAt(at + 4, body.data(), size) != size || HeaderCrc(body) != U16(head)) return false;
  h.bytes.assign(head, head + 4);
  h.bytes.insert(h.bytes.end(), body.begin(), body.end());
  std::uint16_t flags = U16(h.bytes.data() + 5);
  h.dataSize = (flags & kHasSize) && h.bytes.size() >= 11 ? U32(h.bytes.data() + 7) : 0;
  h.next = at + 4 + size + h.dataSize;
  return true;
}

bool FindMain(DosStream& f, std::uint64_t& after) {
  std::uint64_t limit = std::min<std::uint64_t>(f.Size(), kSearchLimit);
  std::vector<unsigned char> window(1 << 16);
  for (std::uint64_t start = 0; start < limit; start += window.size() - 8) {
    std::size_t got = f.ReadAt(start, window.data(), window.size());
    for (std::size_t i = 0; i + 7 <= got; ++i) {
      if (std::memcmp(window.data() + i, kSignature, 7) != 0 || start + i < 7) continue;
      Header h;
      if (ReadHeader(f, start + i - 7, h) && h.bytes[4] == kMainType) {
        after = h.next;
        return true;
      }
    }
    if (got < window.size()) break;
  }
  return false;
}

}  // namespace

std::string NextVexVolume(const std::string& dosName) {
  std::size_t cut = dosName.find_last_of("\\:");
  std::size_t dot = dosName.rfind('.');
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return dosName + ".V00";
  std::string ext = dosName.substr(dot + 1);
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  int n = -1;
  if (ext.size() == 3 && (ext[0] == 'V' || ext[0] == 'v') && digit(ext[1]) && digit(ext[2]))
    n = (ext[1] - '0') * 10 + (ext[2] - '0');
  else if (ext.size() == 3 && digit(ext[0]) && digit(ext[1]) && digit(ext[2]))
    n = (ext[0] - '0') * 100 + (ext[1] - '0') * 10 + (ext[2] - '0');
  ++n;
  char buf[8];
  if (n < 100) std::snprintf(buf, sizeof buf, "V%02d", n);
  else std::snprintf(buf, sizeof buf, "%03d", n % 1000);
  return dosName.substr(0, dot + 1) + buf;
}

bool ReadVexArchive(const std::string& dosArchive, VexArchive& out, bool& cannotOpen) {
  cannotOpen = false;
  std::string volume = dosArchive;
  for (unsigned n = 0; n < 1000; ++n) {
    DosStream f;
    if (f.Open(volume)) {
      if (n == 0) cannotOpen = true;
      if (n == 0) return false;
      out.damaged = true;
      out.error = "volume " + volume + " is missing";
      return true;
    }
    std::uint64_t at = 0;
    if (!FindMain(f, at)) {
      if (n == 0) return false;
      out.damaged = true;
      out.error = volume + " is not the next volume";
      return true;
    }
    out.volumes = n + 1;
    bool goesOn = false;
    while (at < f.Size()) {
      Header h;
      if (!ReadHeader(f, at, h)) {
        out.damaged = true;
        out.error = "broken header";
        return true;
      }
      if (h.next > f.Size()) {
        out.damaged = true;
        out.error = "archive ends inside a file";
        return true;
      }
      at = h.next;
      const unsigned char* b = h.bytes.data();
      if (b[4] != kFileType || h.bytes.size() < 35) continue;
      std::uint16_t flags = U16(b + 5);
      std::uint16_t nameLength = U16(b + 33);
      if (35u + nameLength > h.bytes.size()) {
        out.damaged = true;
        out.error = "broken header";
        return true;
      }
      std::string name(reinterpret_cast<const char*>(b + 35), nameLength);
      for (char& c : name)
        if (c == '\\') c = '/';
      if ((flags & kContinued) && !out.members.empty() && out.members.back().header.name == name) {
        VexMember& m = out.members.back();
        m.header.packed += h.dataSize;
        m.crc = ~U32(b + 23);
        m.lastVolume = n;
        m.incomplete = flags & kGoesOn;
      } else {
        VexMember m;
        m.header.name = name;
        m.header.size = U32(b + 11);
        m.header.packed = h.dataSize;
        m.header.time = U16(b + 15);
        m.header.date = U16(b + 17);
        m.header.attr = static_cast<std::uint8_t>(U16(b + 19) & 0x37);
        m.header.isDir = U16(b + 19) & kDirAttr;
        m.header.encrypted = flags & kEncrypted;
        m.header.method = b[27] == 0 ? "Stored" : b[27] == 1 ? "LZ" : "Unknown";
        m.crc = ~U32(b + 23);
        m.firstVolume = m.lastVolume = n;
        m.incomplete = flags & kGoesOn;
        out.members.push_back(m);
      }
      goesOn = flags & kGoesOn;
    }
    if (!goesOn) return true;
    volume = NextVexVolume(volume);
  }
  return true;
}

}  // namespace unpack
