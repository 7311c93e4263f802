// Writes OLD.ZIP for the benchmark: each file named on the line (read whole)
// becomes a shrunk member and an imploded one (8 KB window, literal tree).
//
//   zipold_make_archive OUT.ZIP file...
#include <cstdio>
#include <string>
#include <vector>

#include "tests/unpackers/zip_old_encoders.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zipold_make_archive OUT.ZIP file...\n");
    return 2;
  }
  std::vector<zipold::ZipMember> members;
  for (int i = 2; i < argc; ++i) {
    std::FILE* f = std::fopen(argv[i], "rb");
    if (!f) return 1;
    zipold::Bytes data;
    unsigned char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) data.insert(data.end(), buffer, buffer + n);
    std::fclose(f);
    std::string base = "PART" + std::to_string(i - 1);
    zipold::ZipMember shrunk;
    shrunk.name = base + ".SHR";
    shrunk.method = 1;
    shrunk.data = data;
    shrunk.packed = zipold::Shrink(data);
    zipold::ZipMember imploded;
    imploded.name = base + ".IMP";
    imploded.method = 6;
    imploded.flags = 6;
    imploded.data = data;
    imploded.packed = zipold::Implode(data, 6);
    members.push_back(shrunk);
    members.push_back(imploded);
  }
  zipold::Bytes zip = zipold::WriteZip(members);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(zip.data(), 1, zip.size(), out) != zip.size() || std::fclose(out) != 0) return 1;
  return 0;
}
