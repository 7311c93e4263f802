// Fuzzes the stand-ins' LHA reader on arbitrary archive bytes: lhasa's
// reader behind our DOS stream (self-extractor search, headers of every
// level, every decoder), our -lk7- decoder and the end-of-archive check,
// each member listed and read into a counting sink; and our own walk of the
// raw header bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "unpackers/backends/lha_backend.h"
#include "unpackers/backends/lha_headers.h"

namespace {

class Counting : public unpack::DataSink {
 public:
  bool Put(const void*, std::size_t size) override {
    total += size;
    return total < (1u << 20);  // a bomb stops here
  }
  std::size_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unpack::ReadLhaHeaderFacts(data, size);
  // A directory of its own, made the current one: the DOS layer reads a
  // directory to find a name in it, and /tmp can be large.
  static const std::string dir = "/tmp/lha_fuzz_" + std::to_string(getpid());
  static const bool made = (mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) && chdir(dir.c_str()) == 0;
  static const std::string host = dir + "/archive.lzh";
  if (!made) return 0;
  std::FILE* f = std::fopen(host.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const std::string dosName = "ARCHIVE.LZH";
  // One backend for every input: each Open starts afresh, and the stream's
  // buffer is made once.
  static auto backend = unpack::MakeLhaBackend();
  if (backend->Open(dosName, "") != unpack::Status::kOk) return 0;
  for (int members = 0; members < 256; ++members) {
    unpack::Member m;
    if (backend->Next(m) != unpack::Status::kOk) break;
    Counting sink;
    if (!m.isDir && !m.isLink) backend->Read(sink);
  }
  return 0;
}
