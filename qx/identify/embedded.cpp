#include "qx/identify/embedded.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "qx/identify/place_filter.h"

namespace {

// Bytes after a place that its checks may read (an ARJ main header is at
// most 2600 bytes, the RAR headers checked here are smaller).
constexpr std::int64_t kHeaderRoom = 4096;
constexpr std::int64_t kZipEndRecord = 22;
constexpr std::int64_t kZipLongestComment = 0xFFFF;
// The file's head holds the scan from offset 0 and its tail the end-record
// search, so a file is read once for each.
static_assert(kEmbeddedScanBytes + kHeaderRoom <= kHeadBytes, "the head holds the scan bytes");
static_assert(kZipEndRecord + kZipLongestComment <= kTailBytes, "the tail holds the end-record search");

// The count bytes of the file from offset: where the view holds them, else a
// copy in spare; nullptr when they cannot be read.
const std::uint8_t* BytesAt(const FileView& file, std::int64_t offset, std::int64_t count,
                            std::vector<std::uint8_t>& spare) {
  if (const std::uint8_t* held = file.Held(offset, count)) return held;
  if (spare.size() < static_cast<std::size_t>(count)) spare.resize(static_cast<std::size_t>(count));
  return file.Read(offset, static_cast<int>(count), spare.data()) ? spare.data() : nullptr;
}

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  static const auto table = [] {
    std::vector<std::uint32_t> t(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// CRC-16 of LHA headers: polynomial A001h reflected, starting at 0.
std::uint16_t Crc16(const std::uint8_t* p, std::size_t n) {
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = static_cast<std::uint16_t>((crc >> 1) ^ (0xA001u & (0u - (crc & 1))));
  }
  return crc;
}

// Bytes of the file starting at a place: p[0, avail) is file [at, at + avail).
struct Place {
  const std::uint8_t* p;
  std::int64_t avail;
  std::int64_t at;
  std::int64_t fileSize;
  // Bytes of the file after the first n bytes of the place.
  std::int64_t After(std::int64_t n) const { return fileSize - at - n; }
};

bool LhaMethod(const std::uint8_t* m) {
  static constexpr std::string_view kMethods[] = {"lh0", "lh1", "lh2", "lh3", "lh4", "lh5", "lh6", "lh7",
                                                  "lhd", "lk7", "lzs", "lz4", "lz5", "pm0", "pm1", "pm2"};
  if (m[0] != '-' || m[4] != '-') return false;
  std::string_view name(reinterpret_cast<const char*>(m + 1), 3);
  for (std::string_view k : kMethods)
    if (k == name) return true;
  return false;
}

// Levels 0 and 1: header size and checksum in the first two bytes; level
// 2: the whole header's size, a chain of extended headers that ends at its
// end, and the header CRC where the chain holds one.
bool IsLhaHeader(const Place& s) {
  const std::uint8_t* h = s.p;
  if (s.avail < 26 || !LhaMethod(h + 2)) return false;
  std::uint32_t packed = U32(h + 7);
  switch (h[20]) {
    case 0:
    case 1: {
      std::int64_t size = h[0], nameLen = h[21];
      if (2 + size > s.avail || nameLen + (h[20] == 0 ? 22 : 25) > size) return false;
      std::uint8_t sum = 0;
      for (std::int64_t i = 2; i < 2 + size; ++i) sum = static_cast<std::uint8_t>(sum + h[i]);
      return sum == h[1] && packed <= s.After(2 + size);
    }
    case 2: {
      std::int64_t total = U16(h);
      if (total < 26 || total > s.avail || packed > s.After(total)) return false;
      std::int64_t at = 24, crcAt = -1;
      for (std::int64_t next = U16(h + at); next != 0; next = U16(h + at)) {
        std::int64_t start = at + 2;
        if (next < 3 || start + next > total) return false;
        if (h[start] == 0x00 && next >= 5) crcAt = start + 1;
        at = start + next - 2;
      }
      // A header whose size would end in a zero byte has one byte more.
      if (at + 2 != total && at + 3 != total) return false;
      if (crcAt < 0) return true;
      std::vector<std::uint8_t> copy(h, h + total);
      copy[crcAt] = copy[crcAt + 1] = 0;
      return Crc16(copy.data(), copy.size()) == U16(h + crcAt);
    }
    default: return false;
  }
}

// ARJ main header: 60 EA, the basic header's size (at most 2600 bytes), the
// basic header with file type 2, and its CRC-32.
bool IsArjMainHeader(const Place& s) {
  const std::uint8_t* h = s.p;
  if (s.avail < 8 || h[0] != 0x60 || h[1] != 0xEA) return false;
  std::int64_t size = U16(h + 2);
  if (size < 30 || size > 2600 || 4 + size + 4 > s.avail) return false;
  if (h[4] > size || h[4] < 30 || h[10] != 2) return false;
  return Crc32(h + 4, size) == U32(h + 4 + size);
}

// RAR 1.5 to 4: the marker block and the main header (type 73h) whose CRC
// (the low half of a CRC-32) covers it from its type byte on.
bool IsRar4(const Place& s) {
  const std::uint8_t* h = s.p;
  if (s.avail < 20 || std::memcmp(h, "Rar!\x1A\x07\x00", 7) != 0 || h[9] != 0x73) return false;
  std::int64_t size = U16(h + 12);
  if (size < 13 || 7 + size > s.avail) return false;
  return (Crc32(h + 9, size - 2) & 0xFFFF) == U16(h + 7);
}

// A RAR 5 variable-length number; false when it runs past end.
bool Vint(const std::uint8_t*& p, const std::uint8_t* end, std::uint64_t& value) {
  value = 0;
  for (int shift = 0; p < end && shift < 64; shift += 7) {
    std::uint8_t b = *p++;
    value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

// RAR 5: the signature and the main header (type 1) with its CRC-32 over
// the size field and the header; the archive flags give volume and lock.
bool IsRar5(const Place& s, EmbeddedArchive& out) {
  const std::uint8_t* h = s.p;
  if (s.avail < 16 || std::memcmp(h, "Rar!\x1A\x07\x01\x00", 8) != 0) return false;
  const std::uint8_t* end = h + s.avail;
  const std::uint8_t* p = h + 12;
  std::uint64_t size = 0, type = 0, flags = 0, skip = 0, archiveFlags = 0;
  if (!Vint(p, end, size) || size < 3 || size > static_cast<std::uint64_t>(end - p)) return false;
  const std::uint8_t* headerEnd = p + size;
  if (Crc32(h + 12, headerEnd - (h + 12)) != U32(h + 8)) return false;
  if (!Vint(p, headerEnd, type) || type != 1 || !Vint(p, headerEnd, flags)) return false;
  if ((flags & 1) && !Vint(p, headerEnd, skip)) return false;
  if ((flags & 2) && !Vint(p, headerEnd, skip)) return false;
  if (!Vint(p, headerEnd, archiveFlags)) return false;
  out.isMultiVolume = archiveFlags & 0x01;
  out.isAvLocked = archiveFlags & 0x10;
  return true;
}

// ZOO: the tag at 20, the first entry's offset and its negation, and the
// entry's own tag there.
bool IsZoo(const Place& s, const FileView& file) {
  const std::uint8_t* h = s.p;
  static const std::uint8_t kTag[4] = {0xDC, 0xA7, 0xC4, 0xFD};
  if (s.avail < 34 || std::memcmp(h + 20, kTag, 4) != 0) return false;
  std::uint32_t first = U32(h + 24);
  if (static_cast<std::uint32_t>(first + U32(h + 28)) != 0 || first < 34 || first > s.After(4)) return false;
  std::uint8_t tag[4];
  return file.Read(s.at + first, 4, tag) && std::memcmp(tag, kTag, 4) == 0;
}

EmbeddedKind KindAt(const Place& s, const FileView& file, EmbeddedArchive& out) {
  switch (s.p[0]) {
    case 0x60: return IsArjMainHeader(s) ? EmbeddedKind::Arj : EmbeddedKind::None;
    case 'R':
      if (IsRar4(s)) return EmbeddedKind::Rar4;
      return IsRar5(s, out) ? EmbeddedKind::Rar5 : EmbeddedKind::None;
    default: break;
  }
  // Every LHA method name starts with "l" or "p" ("-lh5-", "-pm2-").
  if (s.avail > 6 && s.p[2] == '-' && s.p[6] == '-' && (s.p[3] == 'l' || s.p[3] == 'p') && IsLhaHeader(s))
    return EmbeddedKind::Lha;
  if (s.avail > 20 && s.p[20] == 0xDC && IsZoo(s, file)) return EmbeddedKind::Zoo;
  return EmbeddedKind::None;
}

// The first checked header in the scan bytes from start.
EmbeddedArchive ScanFrom(const FileView& file, std::int64_t start) {
  static thread_local std::vector<std::uint8_t> spare;
  EmbeddedArchive found;
  std::int64_t n = file.size - start;
  if (n > kEmbeddedScanBytes + kHeaderRoom) n = kEmbeddedScanBytes + kHeaderRoom;
  if (n <= 0) return found;
  const std::uint8_t* bytes = BytesAt(file, start, n, spare);
  if (bytes == nullptr) return found;
  std::int64_t last = n < kEmbeddedScanBytes ? n : kEmbeddedScanBytes;
  auto headerAt = [&](std::int64_t i) {
    Place s{bytes + i, n - i, start + i, file.size};
    EmbeddedKind kind = KindAt(s, file, found);
    if (kind == EmbeddedKind::None) return false;
    found.kind = kind;
    found.start = start + i;
    return true;
  };
  for (PlaceBlock block = NextHeaderPlaces(bytes, n, 0, last); block.places != 0;
       block = NextHeaderPlaces(bytes, n, block.start + 64, last))
    for (std::uint64_t m = block.places; m != 0; m &= m - 1)
      if (headerAt(block.start + __builtin_ctzll(m))) return found;
  found = EmbeddedArchive();
  return found;
}

// Whether the end-record signature at tail[i] (file offset base + i, the
// tail n bytes long) leads through its central directory to a member's
// local header; found then holds the ZIP and where it starts.
bool EndRecordLeadsToMember(const FileView& file, const std::uint8_t* tail, std::int64_t n, std::int64_t base,
                            std::int64_t i, EmbeddedArchive& found) {
  const std::uint8_t* e = tail + i;
  std::int64_t at = base + i;
  std::uint32_t entries = U16(e + 10), dirSize = U32(e + 12), dirOffset = U32(e + 16);
  if (U16(e + 4) != U16(e + 6) || entries == 0 || U16(e + 8) > entries) return false;
  if (i + kZipEndRecord + U16(e + 20) > n || dirSize < 46 || dirSize > at) return false;
  std::int64_t dirAt = at - dirSize;
  std::uint8_t central[46], local[30];
  if (!file.Read(dirAt, 46, central) || std::memcmp(central, "PK\x01\x02", 4) != 0) return false;
  std::int64_t localAt = static_cast<std::int64_t>(U32(central + 42)) + (dirAt - dirOffset);
  if (localAt < 0 || !file.Read(localAt, 30, local) || std::memcmp(local, "PK\x03\x04", 4) != 0) return false;
  std::uint32_t nameLen = U16(central + 28);
  if (U16(local + 26) != nameLen) return false;
  std::vector<std::uint8_t> names(2 * nameLen);
  if (nameLen &&
      (!file.Read(dirAt + 46, nameLen, names.data()) || !file.Read(localAt + 30, nameLen, names.data() + nameLen) ||
       std::memcmp(names.data(), names.data() + nameLen, nameLen) != 0))
    return false;
  found.kind = EmbeddedKind::Zip;
  found.start = localAt;
  return true;
}

// A ZIP by its end record: the central directory just before it, its first
// entry, and the local header that entry points to (offsets moved by the
// data in front when the archive was not adjusted to it). Archives without
// members are not taken.
EmbeddedArchive ZipByEndRecord(const FileView& file) {
  static thread_local std::vector<std::uint8_t> spare;
  EmbeddedArchive found;
  std::int64_t n = file.size < kZipEndRecord + kZipLongestComment ? file.size : kZipEndRecord + kZipLongestComment;
  if (n < kZipEndRecord) return found;
  std::int64_t base = file.size - n;
  const std::uint8_t* tail = BytesAt(file, base, n, spare);
  if (tail == nullptr) return found;
  // The signatures from the last place an end record fits down to the
  // first byte.
  for (std::int64_t i = LastEndRecordPlace(tail, n, 0, n - kZipEndRecord + 1); i >= 0;
       i = LastEndRecordPlace(tail, n, 0, i))
    if (EndRecordLeadsToMember(file, tail, n, base, i, found)) return found;
  return found;
}

// Where the image of an executable ends: the DOS image, and for a Windows
// program the end of its last section (the data appended after it); -1
// when the file is none.
std::int64_t ImageEnd(const FileView& file) {
  std::uint8_t mz[64];
  if (!file.Read(0, 64, mz) || !((mz[0] == 'M' && mz[1] == 'Z') || (mz[0] == 'Z' && mz[1] == 'M'))) return -1;
  std::int64_t pages = U16(mz + 4);
  std::int64_t end = pages ? (pages - 1) * 512 + U16(mz + 2) : -1;
  std::int64_t pe = U32(mz + 60);
  std::uint8_t coff[24];
  if (!file.Read(pe, 24, coff) || std::memcmp(coff, "PE\0\0", 4) != 0) return end;
  std::uint32_t sections = U16(coff + 6);
  std::int64_t table = pe + 24 + U16(coff + 20);
  for (std::uint32_t k = 0; k < sections && k < 96; ++k) {
    std::uint8_t sec[40];
    if (!file.Read(table + 40 * k, 40, sec)) break;
    std::int64_t sectionEnd = static_cast<std::int64_t>(U32(sec + 20)) + U32(sec + 16);
    if (U32(sec + 16) && sectionEnd > end) end = sectionEnd;
  }
  return end;
}

}  // namespace

EmbeddedArchive FindEmbeddedArchive(const FileView& file) {
  EmbeddedArchive found = ScanFrom(file, 0);
  std::int64_t image = ImageEnd(file);
  if (found.kind == EmbeddedKind::None && image > kEmbeddedScanBytes && image < file.size)
    found = ScanFrom(file, image);
  EmbeddedArchive zip = ZipByEndRecord(file);
  if (zip.kind != EmbeddedKind::None && (found.kind == EmbeddedKind::None || zip.start < found.start)) return zip;
  return found;
}
