// Fuzzes the stand-ins' readers on arbitrary archive bytes: every libarchive
// format set (ZIP with its central directory, RAR with its header peek, tar
// and lone streams with the gzip inflater and the stored-name parse),
// listing each member and reading its data into a counting sink.
//
// Input: byte 0 picks the format set (mod 3), the rest is the archive file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/drive_table.h"
#include "unpackers/backends/libarchive_backend.h"

namespace {

class Counting : public unpack::DataSink {
 public:
  bool Put(const void*, std::size_t size) override {
    total += size;
    return total < (4u << 20);  // a bomb stops here, soon enough to keep runs short
  }
  std::size_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // A directory of its own as drive F: names are resolved by listing their
  // directories, and a busy /tmp would cost more than the archive.
  static const std::string host = [] {
    char dir[] = "/tmp/standinfuzz.XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    setenv("DOSDRIVES", (std::string("F=") + dir).c_str(), 1);
    dos::ReloadDriveTable();
    return std::string(dir) + "/F.BIN";
  }();
  std::FILE* f = std::fopen(host.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  const std::string dosName = "F:\\F.BIN";
  auto backend = unpack::MakeLibarchiveBackend(static_cast<unpack::LibFormat>(data[0] % 3));
  if (backend->Open(dosName, data[0] & 0x80 ? "secret" : "") != unpack::Status::kOk) return 0;
  for (int members = 0; members < 256; ++members) {
    unpack::Member m;
    if (backend->Next(m) != unpack::Status::kOk) break;
    Counting sink;
    if (!m.isDir && !m.isLink) backend->Read(sink);
  }
  return 0;
}
