// Fuzzes the stand-ins' readers on arbitrary archive bytes: every libarchive
// format set (ZIP with its central directory, RAR with its header peek, tar
// and lone streams with the gzip inflater and the stored-name parse),
// listing each member and reading its data into a counting sink; and the
// readers around libarchive and our own header walkers: the RAR backend
// (start search, version, the checks of its unrar path), ARJ's header walk,
// ARC/PAK's and LZO's.
//
// Input: byte 0 picks the reader (mod 7: ZIP, RAR, tar or a lone stream
// through libarchive; the RAR backend; ARJ; ARC; LZO), bit 7 gives a
// password; the rest is the archive file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/names/drive_table.h"
#include "unpackers/backends/arc_backend.h"
#include "unpackers/backends/arj_headers.h"
#include "unpackers/backends/libarchive_backend.h"
#include "unpackers/backends/lzo_backend.h"
#include "unpackers/backends/rar_backend.h"

namespace {

class Counting : public unpack::DataSink {
 public:
  bool Put(const void*, std::size_t size) override {
    total += size;
    return total < (4u << 20);  // a bomb stops here, soon enough to keep runs short
  }
  bool Hole(std::uint64_t size) override {
    total += size;
    return total < (4u << 20);
  }
  std::uint64_t total = 0;
};

// ARJ's walk alone (its data needs the host's arj), over every volume the
// headers ask for.
void WalkArj(const std::string& dosName) {
  unpack::ArjArchive archive;
  bool cannotOpen = false;
  unpack::ReadArjArchive(dosName, archive, cannotOpen);
}

void Members(unpack::Backend& backend, const std::string& dosName, bool password, bool read) {
  if (backend.Open(dosName, password ? "secret" : "") != unpack::Status::kOk) return;
  for (int members = 0; members < 256; ++members) {
    unpack::Member m;
    if (backend.Next(m) != unpack::Status::kOk) break;
    Counting sink;
    if (read && !m.isDir && !m.isLink) backend.Read(sink);
  }
}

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
  bool password = data[0] & 0x80;
  switch (data[0] % 7) {
    case 0:
    case 1:
    case 2: {
      auto backend = unpack::MakeLibarchiveBackend(static_cast<unpack::LibFormat>(data[0] % 7));
      Members(*backend, dosName, password, true);
      break;
    }
    case 3: Members(*unpack::MakeRarBackend(), dosName, password, true); break;
    case 4: WalkArj(dosName); break;
    case 5: Members(*unpack::MakeArcBackend(), dosName, password, false); break;  // data: host programs
    case 6: Members(*unpack::MakeLzoBackend(), dosName, password, true); break;
  }
  return 0;
}
