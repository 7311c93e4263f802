// Fuzzes the stand-ins' readers of our own and behind libmspack and libbz2
// on arbitrary bytes: the ZOO directory walk with its LZW and -lh5- data,
// a cabinet through libmspack and our DOS file callbacks, SZDD and KWAJ,
// and BZip2 streams; each member listed and read into a counting sink.
//
// Input: byte 0 picks the reader (mod 4), the rest is the archive file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dos/names/drives.h"
#include "unpackers/backends/bzip2_backend.h"
#include "unpackers/backends/cab_backend.h"
#include "unpackers/backends/ms_compress_backend.h"
#include "unpackers/backends/zoo_backend.h"

namespace {

class Counting : public unpack::DataSink {
 public:
  bool Put(const void*, std::size_t size) override {
    total += size;
    return total < (1u << 20);  // a bomb stops here, early: a run stays short
  }
  std::size_t total = 0;
};

std::unique_ptr<unpack::Backend> Reader(std::uint8_t pick) {
  switch (pick % 4) {
    case 0: return unpack::MakeZooBackend();
    case 1: return unpack::MakeCabBackend();
    case 2: return unpack::MakeMsCompressBackend();
  }
  return unpack::MakeBzip2Backend();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // A directory of its own: the DOS name lookups then read one entry.
  static const std::string dir = "/tmp/formats_fuzz_" + std::to_string(getpid());
  static const bool made = mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
  static const std::string host = dir + "/in.bin";
  if (!made) return 0;
  std::FILE* f = std::fopen(host.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  std::string dosName;
  if (!dos::HostToDos(host, dosName)) return 0;
  auto backend = Reader(data[0]);
  if (backend->Open(dosName, "") != unpack::Status::kOk) return 0;
  for (int members = 0; members < 256; ++members) {
    unpack::Member m;
    if (backend->Next(m) != unpack::Status::kOk) break;
    Counting sink;
    backend->Read(sink);
  }
  return 0;
}
