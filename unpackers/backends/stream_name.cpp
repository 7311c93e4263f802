#include "unpackers/backends/stream_name.h"

#include <cctype>

#include "dos/names/longnames.h"

namespace unpack {

namespace {

// The FNAME field of a gzip header, or empty.
std::string GzipStoredName(DosStream& file) {
  unsigned char h[1024];
  std::size_t n = file.ReadAt(0, h, sizeof h);
  if (n < 10 || h[0] != 0x1F || h[1] != 0x8B || !(h[3] & 0x08)) return std::string();
  std::size_t at = 10;
  if (h[3] & 0x04) {  // FEXTRA
    if (at + 2 > n) return std::string();
    at += 2 + (h[at] | (h[at + 1] << 8));
  }
  std::string name;
  for (; at < n && h[at]; ++at) name += static_cast<char>(h[at]);
  if (at >= n) return std::string();
  std::size_t slash = name.find_last_of("/\\:");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string StreamMemberName(DosStream& file, const std::string& dosArchive) {
  std::string stored = GzipStoredName(file);
  if (!stored.empty() && stored != "." && stored != "..") return stored;
  std::string full = dosArchive, longForm;
  if (dos::GetLongPathName(dosArchive.c_str(), longForm) == 0) full = longForm;
  std::size_t slash = full.find_last_of("\\:");
  std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
  static const struct {
    const char* ext;
    const char* becomes;
  } kEndings[] = {{".tgz", ".tar"}, {".taz", ".tar"}, {".gz", ""},  {".z", ""},
                  {"-gz", ""},      {"_z", ""},       {".bz2", ""}, {".xz", ""}};
  std::string lower = Lower(name);
  for (const auto& e : kEndings) {
    std::string ext = e.ext;
    if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
      return name.substr(0, name.size() - ext.size()) + e.becomes;
  }
  return name + ".out";
}

long GzipStoredTime(DosStream& file) {
  unsigned char h[8];
  if (file.ReadAt(0, h, sizeof h) != sizeof h || h[0] != 0x1F || h[1] != 0x8B) return 0;
  return static_cast<long>(h[4] | (h[5] << 8) | (h[6] << 16) | (static_cast<unsigned long>(h[7]) << 24));
}

}  // namespace unpack
