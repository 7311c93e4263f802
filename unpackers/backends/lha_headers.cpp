#include "unpackers/backends/lha_headers.h"

namespace unpack {

namespace {

std::uint32_t Get(const std::uint8_t* p, unsigned width) {
  std::uint32_t v = 0;
  for (unsigned i = width; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

// OS types whose attribute byte holds MS-DOS attributes.
bool DosLikeOs(std::uint8_t os) { return os == 0 || os == 'M' || os == 'w' || os == 'W' || os == '2' || os == ' '; }

// Extended headers this system makes no use of, by what they hold. Those
// not named here and not read are named by their number.
struct SkippedKind {
  std::uint8_t id;
  const char* what;
};
constexpr SkippedKind kSkipped[] = {
    {0x3F, "comment"},
    {0x7D, "Macintosh file data"},
    {0x7E, "OS/2 extended attributes"},
    {0xFF, "OS/2 extended attributes"},
};
// Read or of no concern: common CRC, name, directory, DOS attributes,
// Windows times, Unix permissions, owner and time, the OS/2 attribute block.
constexpr std::uint8_t kUsed[] = {0x00, 0x01, 0x02, 0x40, 0x41, 0x50, 0x51, 0x52, 0x53, 0x54, 0x7F};

void NoteSkipped(std::string& skipped, std::uint8_t id) {
  for (std::uint8_t used : kUsed)
    if (id == used) return;
  std::string what;
  for (const SkippedKind& k : kSkipped)
    if (k.id == id) what = k.what;
  if (what.empty()) {
    static const char kHex[] = "0123456789ABCDEF";
    what = std::string("extended header ") + kHex[id >> 4] + kHex[id & 15] + "h";
  }
  if (skipped.find(what) != std::string::npos) return;
  skipped += (skipped.empty() ? "" : ", ") + what;
}

std::string WithSlashes(const std::uint8_t* p, std::size_t n) {
  std::string s(reinterpret_cast<const char*>(p), n);
  for (char& c : s)
    if (c == '\\' || static_cast<unsigned char>(c) == 0xFF) c = '/';
  return s;
}

}  // namespace

LhaHeaderFacts ReadLhaHeaderFacts(const std::uint8_t* raw, std::size_t size) {
  LhaHeaderFacts f;
  if (raw == nullptr || size < 22) return f;
  std::uint8_t level = raw[20];
  std::string name, dir;
  std::size_t ext = 0;  // offset of the first extended header's size field
  unsigned width = 2;   // width of the size fields
  std::uint8_t os = 0;
  if (level <= 1) {
    f.hasDosTime = true;
    f.time = static_cast<std::uint16_t>(Get(raw + 15, 2));
    f.date = static_cast<std::uint16_t>(Get(raw + 17, 2));
    std::size_t nameLen = raw[21];
    if (22 + nameLen <= size) name = WithSlashes(raw + 22, nameLen);
    std::size_t base = std::size_t{raw[0]} + 2;  // the base header, ending in the first size field
    if (level == 0 && base >= 22 + nameLen + 3 && base <= size) os = raw[22 + nameLen + 2];
    if (level == 1 && base <= size && base >= 22 + nameLen + 5) {
      os = raw[22 + nameLen + 2];
      ext = base - 2;
    }
    f.lharkMethod = level == 1 && os == ' ' && std::string(reinterpret_cast<const char*>(raw + 2), 5) == "-lh7-";
  } else if (level == 2 && size >= 26) {
    os = raw[23];
    ext = 24;
  } else if (level == 3 && size >= 32) {
    os = raw[23];
    ext = 28;
    width = 4;
  }
  if (DosLikeOs(os)) {
    f.hasDosAttr = true;
    f.attr = raw[19];
  }
  // The chain: a size field, then that many bytes (type, data, the next
  // size field); a size of 0 ends it.
  for (std::size_t at = ext; ext != 0 && at + width <= size;) {
    std::uint32_t length = Get(raw + at, width);
    if (length == 0 || length < 1 + width || length > size - at - width) break;
    std::uint8_t id = raw[at + width];
    const std::uint8_t* data = raw + at + width + 1;
    std::size_t dataLen = length - 1 - width;
    if (id == 0x01) name = WithSlashes(data, dataLen);
    else if (id == 0x02) dir = WithSlashes(data, dataLen);
    else if (id == 0x40 && dataLen >= 1) {
      f.hasDosAttr = true;
      f.attr = data[0];
    } else NoteSkipped(f.skipped, id);
    at += length;
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';
  f.storedName = dir + name;
  return f;
}

}  // namespace unpack
