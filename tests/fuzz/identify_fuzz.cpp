// Fuzzes the identifier on in-memory files: a name, a head, a tail and a
// declared size with an unreadable gap between head and tail; and the whole
// input as one complete file.
//
// Input: byte 0 = name length n (mod 24), then n name bytes, 3 bytes of gap
// length, 1 byte of tail length (mod 35), then the tail, then the head.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qx/identify/core.h"
#include "qx/identify/place_filter.h"
#include "qx/identify/probes.h"

namespace {

void Exercise(const FileView& view, const ShortString& name) {
  Identification r = IdentifyFromView(view, name);
  (void)r;
  for (int p = 0; p <= static_cast<int>(ProbeId::InstallShield); ++p) RunProbe(static_cast<ProbeId>(p), view);
  for (int k = 0; k <= static_cast<int>(TailKind::RKive); ++k) TailCheck(view, static_cast<TailKind>(k));
  ProbeArcFamily(view);
  ShortString header(255);
  ReadHeader(view, header);
}

// Every place each filter passes, from both ends, by one path.
std::vector<std::int64_t> Places(const std::uint8_t* data, std::int64_t size, FilterPath path) {
  std::vector<std::int64_t> places;
  for (std::int64_t k = NextHeaderPlace(data, size, 0, size, path); k < size;
       k = NextHeaderPlace(data, size, k + 1, size, path))
    places.push_back(k);
  places.push_back(-1);
  for (PlaceBlock b = NextHeaderPlaces(data, size, 0, size, path); b.places != 0;
       b = NextHeaderPlaces(data, size, b.start + 64, size, path))
    for (int k = 0; k < 64; ++k)
      if (b.places >> k & 1) places.push_back(b.start + k);
  places.push_back(-1);
  for (std::int64_t k = LastEndRecordPlace(data, size, 0, size, path); k >= 0;
       k = LastEndRecordPlace(data, size, 0, k, path))
    places.push_back(k);
  return places;
}

void PathsAgree(const std::uint8_t* data, std::int64_t size) {
  std::vector<std::int64_t> plain = Places(data, size, FilterPath::Plain);
  for (FilterPath path : {FilterPath::Sse2, FilterPath::Avx2, FilterPath::Avx512})
    if (PathRuns(path) && Places(data, size, path) != plain) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > static_cast<std::size_t>(kHeadBytes) * 2) return 0;
  FileView whole;
  whole.size = static_cast<std::int64_t>(size);
  whole.head = data;
  whole.headLen = whole.size;
  Exercise(whole, ShortString("D:\\FUZZ.BIN"));
  PathsAgree(data, whole.size);

  std::size_t pos = 0;
  if (size < 5) return 0;
  std::size_t nameLen = data[pos++] % 24;
  if (pos + nameLen + 4 > size) return 0;
  ShortString name(std::string(reinterpret_cast<const char*>(data + pos), nameLen), 79);
  pos += nameLen;
  std::int64_t gap = data[pos] | (data[pos + 1] << 8) | (data[pos + 2] << 16);
  pos += 3;
  std::size_t tailLen = data[pos++] % (kTailBytes + 1);
  if (pos + tailLen > size) return 0;
  const std::uint8_t* tail = data + pos;
  pos += tailLen;
  std::size_t headLen = size - pos;
  if (headLen > static_cast<std::size_t>(kHeadBytes)) headLen = kHeadBytes;

  FileView split;
  split.head = data + pos;
  split.headLen = static_cast<std::int64_t>(headLen);
  split.tail = tail;
  split.tailLen = static_cast<std::int64_t>(tailLen);
  split.size = split.headLen + gap + split.tailLen;
  Exercise(split, name);
  return 0;
}
