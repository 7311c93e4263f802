#include "unpackers/personalities.h"

#include "unpackers/backends/arc_backend.h"
#include "unpackers/backends/arj_backend.h"
#include "unpackers/backends/bzip2_backend.h"
#include "unpackers/backends/cab_backend.h"
#include "unpackers/backends/lha_backend.h"
#include "unpackers/backends/libarchive_backend.h"
#include "unpackers/backends/lzo_backend.h"
#include "unpackers/backends/ms_compress_backend.h"
#include "unpackers/backends/rar_backend.h"
#include "unpackers/backends/vex_backend.h"
#include "unpackers/backends/zoo_backend.h"

namespace unpack {

namespace {

std::unique_ptr<Backend> Zip() { return MakeLibarchiveBackend(LibFormat::kZip); }
std::unique_ptr<Backend> Rar() { return MakeRarBackend(); }
std::unique_ptr<Backend> Lha() { return MakeLhaBackend(); }
std::unique_ptr<Backend> TarOrStream() { return MakeLibarchiveBackend(LibFormat::kTarOrStream); }
std::unique_ptr<Backend> Arj() { return MakeArjBackend(); }
std::unique_ptr<Backend> Lzo() { return MakeLzoBackend(); }
std::unique_ptr<Backend> Arc() { return MakeArcBackend(); }
std::unique_ptr<Backend> Vex() { return MakeVexBackend(); }
std::unique_ptr<Backend> Bzip2() { return MakeBzip2Backend(); }
std::unique_ptr<Backend> Cab() { return MakeCabBackend(); }
std::unique_ptr<Backend> Zoo() { return MakeZooBackend(); }
std::unique_ptr<Backend> MsCompress() { return MakeMsCompressBackend(); }

// Exit codes as the originals give them:    usage noArc bad  pw  crc  write none skip
constexpr ExitCodes kUnzipCodes = {10, 9, 3, 82, 2, 50, 11, 1};
constexpr ExitCodes kRarCodes = {7, 6, 2, 11, 3, 5, 10, 1};
constexpr ExitCodes kLhaCodes = {2, 2, 2, 2, 1, 2, 1, 1};
constexpr ExitCodes kUntgzCodes = {1, 1, 1, 1, 1, 1, 1, 1};
constexpr ExitCodes kArcCodes = {1, 1, 1, 1, 1, 1, 1, 1};
constexpr ExitCodes kVexCodes = {8, 8, 2, 2, 2, 7, 1, 1};
constexpr ExitCodes kLzopCodes = {1, 1, 1, 1, 1, 1, 1, 2};
constexpr ExitCodes kArjCodes = {7, 6, 3, 3, 3, 5, 1, 1};
constexpr ExitCodes kBzip2Codes = {1, 1, 2, 1, 2, 1, 1, 1};
constexpr ExitCodes kMsCodes = {1, 1, 1, 1, 1, 1, 1, 1};

const Personality kPersonalities[] = {
    {"UNZIP", ParseUnzipLine, Zip, {"ZIP", {".ZIP"}}, kUnzipCodes},
    {"UNZIP32", ParseUnzipLine, Zip, {"ZIP", {".ZIP"}}, kUnzipCodes},
    {"PKUNZIP", ParsePkunzipLine, Zip, {"ZIP", {".ZIP"}}, kUnzipCodes},
    {"RAR", ParseRarLine, Rar, {"RAR", {".RAR"}}, kRarCodes},
    {"UNRAR", ParseRarLine, Rar, {"RAR", {".RAR"}}, kRarCodes},
    {"LHA", ParseLhaLine, Lha, {"LHA", {".LZH", ".LHA"}}, kLhaCodes},
    {"LHARK", ParseLhaLine, Lha, {"LHA", {".LZH", ".LHA"}}, kLhaCodes},
    {"ARX", ParseLhaLine, Lha, {"ARX", {".ARX"}}, kLhaCodes},
    {"ARJ", ParseArjLine, Arj, {"ARJ", {".ARJ"}}, kArjCodes},
    {"PKUNPAK", ParseArcLine, Arc, {"ARC", {".ARC", ".ARK"}}, kArcCodes},
    {"ARC", ParseArcLine, Arc, {"ARC", {".ARC", ".ARK"}}, kArcCodes},
    {"PAK", ParsePakLine, Arc, {"PAK", {".PAK", ".ARC"}}, kArcCodes},
    {"VEX", ParseVexLine, Vex, {"VEX", {".VEX"}}, kVexCodes},
    {"LZOP", ParseLzopLine, Lzo, {"lzop", {".LZO"}}, kLzopCodes},
    {"BUNZIP2", ParseBunzip2Line, Bzip2, {"bzip2", {".BZ2", ".TBZ"}}, kBzip2Codes},
    {"ZOO", ParseZooLine, Zoo, {"ZOO", {".ZOO"}}, kMsCodes},
    {"EXTRACT", ParseExtractLine, Cab, {"CAB", {".CAB"}}, kMsCodes},
    {"EXPAND", ParseExpandLine, MsCompress, {"MS Compress", {}}, kMsCodes},
    {"UNTGZ", ParseUntgzLine, TarOrStream, {"tar or gzip", {".TGZ", ".GZ", ".TAR", ".Z"}}, kUntgzCodes},
};

std::string BaseUpper(const std::string& name) {
  std::size_t slash = name.find_last_of("/\\:");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  std::size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return base;
}

}  // namespace

std::span<const Personality> Personalities() { return kPersonalities; }

std::string LinkName(const Personality& p) {
  std::string name = p.name;
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return name;
}

const Personality* FindPersonality(const std::string& programName) {
  std::string base = BaseUpper(programName);
  for (const Personality& p : kPersonalities)
    if (base == p.name) return &p;
  return nullptr;
}

std::string PersonalityNames() {
  std::string names;
  for (const Personality& p : kPersonalities) names += (names.empty() ? "" : " ") + std::string(p.name) + ".EXE";
  return names;
}

std::uint8_t ExitCodeOf(const Personality& p, Outcome outcome) {
  const ExitCodes& c = p.codes;
  switch (outcome) {
    case Outcome::kUsage: return c.usage;
    case Outcome::kNoArchive: return c.noArchive;
    case Outcome::kBadArchive: return c.badArchive;
    case Outcome::kBadPassword: return c.badPassword;
    case Outcome::kCheckFailed: return c.checkFailed;
    case Outcome::kWriteFailed: return c.writeFailed;
    case Outcome::kNoMatch: return c.noMatch;
    case Outcome::kSkipped: return c.skipped;
    case Outcome::kOk: return 0;
  }
  return c.usage;
}

}  // namespace unpack
