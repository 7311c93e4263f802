// Arbitrary bytes as a VEX archive, read in memory by the decoder library
// as DEVEX and the VEX stand-in use it: main-header search, the header
// chain, comments, entry names and the decoder of every file, with DEVEX's
// dictionary shape (a 64 KB ring and a far store of 1 MB) or the stand-in's
// (a 4 MB ring, no far store). Nothing may crash, hang or read or write
// outside its buffers; entry names stay relative.
// The first input byte chooses whether header CRCs are made right first,
// whether the input is the compressed stream of a file, the dictionary and
// how much output is decoded at most.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vex/comment_display.h"
#include "vex/decoder/archive_reader.h"
#include "vex/decoder/crc.h"
#include "vex/decoder/decoder.h"
#include "vex/entry_name.h"
#include "vex/reader.h"
#include "vex/state.h"

namespace {

// The input as the archive's one volume.
class MemoryFile : public vex::ArchiveFile {
 public:
  std::string bytes;
  std::uint64_t position = 0;

  bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) override {
    got = 0;
    if (position < bytes.size()) {
      std::uint64_t left = bytes.size() - position;
      got = static_cast<std::uint32_t>(left < count ? left : count);
      std::memcpy(buffer, bytes.data() + position, got);
      position += got;
    }
    return true;
  }
  bool Seek(std::uint32_t offset) override {
    position = offset;
    return true;
  }
  bool Skip(std::uint32_t distance) override {
    position += distance;
    return true;
  }
  bool Position(std::uint32_t& offset) override {
    offset = static_cast<std::uint32_t>(position > 0xFFFFFFFFu ? 0xFFFFFFFFu : position);
    return true;
  }
  bool Size(std::uint32_t& size) override {
    size = static_cast<std::uint32_t>(bytes.size());
    return true;
  }
};

// No further volume: a file that goes on ends there.
class OneVolume : public vex::ReaderEvents {
 public:
  bool Stopped() override { return false; }
  void ReadFailed() override {}
  bool NextVolume() override { return false; }
};

class FileData : public vex::ByteSource {
 public:
  std::uint32_t Read(void* buffer, std::uint32_t count) override { return vex::Archive.ReadData(buffer, count); }
};

// 64 far pages in memory, as DEVEX's EMS and XMS pages hold them.
class MemoryFarStore : public vex::FarStore {
 public:
  explicit MemoryFarStore(vex::Window& w) : window_(w), pages_(64 * vex::kPageSize) {}
  void SavePage(std::uint32_t page, std::uint32_t ringOffset) override {
    if ((page + 1) * vex::kPageSize > pages_.size() || ringOffset + vex::kPageSize > window_.RingSize) std::abort();
    std::memcpy(pages_.data() + page * vex::kPageSize, window_.Ring + ringOffset, vex::kPageSize);
  }
  const std::uint8_t* Fetch(std::uint32_t src, std::uint32_t length) override {
    if (length > sizeof buffer_ || src >= window_.DictSize) std::abort();
    for (std::uint32_t k = 0; k < length; ++k) buffer_[k] = pages_[(src + k) & (window_.DictSize - 1)];
    return buffer_;
  }

 private:
  vex::Window& window_;
  std::vector<std::uint8_t> pages_;
  std::uint8_t buffer_[259];
};

struct Decoding {
  std::vector<std::uint8_t> ring;
  vex::Window window;
  MemoryFarStore far{window};
  FileData data;
  vex::Decoder decoder{window, data};

  // DEVEX: 2^16 ring, 2^20 with the far store; the stand-in: 2^22, any parameter.
  explicit Decoding(bool standIn) : ring(std::size_t{1} << (standIn ? 22 : 16)) {
    if (standIn) window.Attach(ring.data(), 22, 25, nullptr);
    else window.Attach(ring.data(), 16, 20, &far);
  }
};

MemoryFile Input;
OneVolume Events;
std::uint8_t Buffer[vex::kIoBufferSize];

void CheckName() {
  char name[vex::kPathSize];
  vex::EntryName(name, sizeof name);
  if (name[0] == '\\' || (name[0] && name[1] == ':')) std::abort();
  for (const char* p = name; *p;) {
    const char* end = std::strchr(p, '\\');
    std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
    if (n == 0 || (n == 2 && p[0] == '.' && p[1] == '.') || (n == 1 && p[0] == '.')) std::abort();
    if (!end) break;
    p = end + 1;
  }
}

// With the first byte odd, the header CRCs of the chain that starts at the
// first signature are set right, so that mutations reach the decoder
// instead of stopping at a header check.
void FixHeaderCrcs(std::uint8_t* p, std::size_t n) {
  const std::uint8_t* sig = static_cast<const std::uint8_t*>(memmem(p, n, "**VEX**", 7));
  if (!sig || sig - p < 7) return;
  std::size_t h = static_cast<std::size_t>(sig - p) - 7;
  for (int count = 0; count < 64 && h + 4 <= n; ++count) {
    std::size_t body = p[h + 2] | p[h + 3] << 8;
    if (h + 4 + body > n) return;
    std::uint32_t crc = vex::CrcUpdate(0xFFFFFFFFu, p + h + 4, body);
    p[h] = static_cast<std::uint8_t>(crc);
    p[h + 1] = static_cast<std::uint8_t>(crc >> 8);
    std::size_t dataSize = 0;
    if (body >= 7 && (p[h + 5] & 1)) {
      dataSize = p[h + 7] | p[h + 8] << 8 | static_cast<std::size_t>(p[h + 9]) << 16 |
                 static_cast<std::size_t>(p[h + 10]) << 24;
    }
    h += 4 + body + dataSize;
  }
}

void PutWord(std::string& b, std::uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}

std::string WithCrc(const std::string& body) {
  std::string h;
  PutWord(h, vex::CrcUpdate(0xFFFFFFFFu, body.data(), body.size()) & 0xFFFF);
  PutWord(h, static_cast<std::uint32_t>(body.size()));
  return h + body;
}

// With bit 1 of the first byte set, the rest is the compressed stream of one
// file (method 1 or, with bit 2, 0; the next byte gives the size in KB and
// the dictionary parameter) in an archive with right headers.
std::string StreamArchive(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return {};
  std::uint32_t fileSize = (data[1] & 0x3F) * 1024u + 100;
  std::string stream(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::string main;
  main += '\0';
  PutWord(main, (data[0] & 8) ? 0x8000 : 0);
  main += "**VEX**";
  main.append(3 + 1 + 4 + 8 + 1, '\0');
  std::string file;
  file += '\1';
  PutWord(file, 0x0001);
  PutWord(file, static_cast<std::uint32_t>(stream.size()));
  PutWord(file, static_cast<std::uint32_t>(stream.size() >> 16));
  PutWord(file, fileSize);
  PutWord(file, fileSize >> 16);
  file.append(4 + 4 + 4, '\0');
  file += (data[0] & 4) ? '\0' : '\1';
  file += '\0';
  PutWord(file, data[1] >> 6);
  PutWord(file, 0);
  PutWord(file, 5);
  file += "F.BIN";
  return WithCrc(main) + WithCrc(file) + stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Encrypted files use the password "fuzz".
  static bool prepared = (vex::BuildCrcTable(), vex::Archive.SetPassword("fuzz"), true);
  static Decoding devexShape(false), standInShape(true);
  (void)prepared;
  if (size == 0) return 0;
  std::string& bytes = Input.bytes;
  if (data[0] & 2) {
    bytes = StreamArchive(data, size);
  } else {
    bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) FixHeaderCrcs(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  }
  Input.position = 0;
  Decoding& d = (data[0] & 16) ? standInShape : devexShape;
  std::uint32_t total = 0;  // bytes decoded from this input
  // Enough output for every path of the decoder (page flushes, far copies;
  // with bit 5 also the far store's wrap after 1 MB), little enough to keep
  // a run short.
  const std::uint32_t outputLimit = (data[0] & 32) ? 1100u << 10 : 160u << 10;
  d.decoder.ForgetDictionary();
  vex::ArchiveReader& reader = vex::Archive;
  reader.Attach(&Input, &Events);
  vex::ErrorCode = 0;
  if (!reader.FindMainHeader()) return 0;
  vex::DecodeComment(true);
  for (int headers = 0; headers < 64 && reader.ReadNextHeader(true) == vex::HeaderResult::kGood; ++headers) {
    if (reader.Type() != vex::kFileHeader) continue;
    vex::DecodeComment(false);
    CheckName();
    reader.StartChain();
    vex::FileParameters file;
    file.method = reader.Header[vex::kOffMethod];
    file.parameter = reader.Word(vex::kOffParameter);
    file.size = reader.Long(vex::kOffSize);
    if (d.decoder.StartFile(file, reader.Solid) != vex::DecodeError::kNone) continue;
    while (total < outputLimit) {
      // Bit 6: as DEVEX tests, the chunks only counted into the CRC.
      std::uint32_t n = d.decoder.DecompressChunk((data[0] & 64) ? nullptr : Buffer, sizeof Buffer);
      if (n == 0) break;
      if (n > sizeof Buffer) std::abort();
      total += n;
    }
  }
  return 0;
}
