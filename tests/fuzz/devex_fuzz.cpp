// Arbitrary bytes as a VEX archive: main-header search, the header chain,
// comments, entry names and the decoder of every file. Nothing may crash,
// hang or read or write outside its buffers; entry names stay relative.
// The first input byte chooses whether header CRCs are made right first,
// or whether the input is the compressed stream of a file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/drive_table.h"
#include "vex/comment_display.h"
#include "vex/crc.h"
#include "vex/file_decoder.h"
#include "vex/decrypt.h"
#include "vex/dictionary.h"
#include "vex/entry_name.h"
#include "vex/reader.h"
#include "vex/state.h"

namespace {

std::string ArchiveHost;
std::uint8_t Buffer[vex::kIoBufferSize];

void Prepare() {
  static bool done = false;
  if (done) return;
  char dir[] = "/tmp/devexfuzz.XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  setenv("DOSDRIVES", (std::string("F=") + dir).c_str(), 1);
  dos::ReloadDriveTable();
  ArchiveHost = std::string(dir) + "/F.VEX";
  vex::BuildCrcTable();
  vex::IoBuffer = Buffer;
  vex::ReserveMemory();
  // No questions: encrypted files use this password.
  std::strcpy(vex::CurrentPassword, "fuzz");
  vex::AlwaysUsePassword = true;
  vex::AlwaysNextVolume = false;
  done = true;
}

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
  Prepare();
  if (size == 0) return 0;
  std::string bytes;
  if (data[0] & 2) {
    bytes = StreamArchive(data, size);
  } else {
    bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) FixHeaderCrcs(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  }
  FILE* f = std::fopen(ArchiveHost.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  vex::ErrorCode = 0;
  vex::NotExtracting = true;
  vex::ResetFirstFile();
  if (!vex::OpenArchive("F:\\F.VEX", true)) return 0;
  vex::DecodeComment(true);
  for (int headers = 0; headers < 64 && vex::ErrorCode == 0 && vex::ReadNextHeader(true); ++headers) {
    if (vex::HeaderType() != vex::kFileHeader) continue;
    // A file continued in another volume would ask for it: stop there.
    if (vex::HeaderFlags() & vex::kFlagToNext) break;
    vex::DecodeComment(false);
    CheckName();
    vex::StartFile();
    std::uint32_t total = 0;
    while (vex::ErrorCode == 0 && total < (8u << 20)) {
      std::uint32_t n = vex::DecompressChunk(Buffer, sizeof Buffer);
      if (n == 0) break;
      if (n > sizeof Buffer) std::abort();
      total += n;
    }
  }
  vex::CloseArchive();
  return 0;
}
