// The probes of self-extractors and packed executables, each one table.
#include "qx/identify/probes.h"

#include <cstring>
#include <string_view>

#include "common/paths.h"
#include "qx/identify/core.h"

namespace {

using namespace std::string_view_literals;

// Offsets below zero count from the end of the file.
struct OffsetText {
  std::int64_t offset;
  std::string_view text;
};

constexpr OffsetText kZipSfxSteps[] = {
    // clang-format off
    {464, "GWinZip"sv},      {526, "PKSFX"sv},        {590, "PKSFX"sv},
    {780, "\x03SFX"sv},      {11712, "PKSFX"sv},      {16058, "WinZip"sv},
    {17424, "WinZip"sv},     {17688, "GWinZip"sv},    {20080, "WinZip Self"sv},
    {16112, "WinZip Self"sv}, {12688, "WinZip Self"sv},
    {-34, "Windows Self-Installing Executable"sv},
    // clang-format on
};

constexpr std::int64_t kVexSfxOffsets[] = {7507, 7607, 14037, 15050, 15607, 15807, 16807, 21807, 21907, 22007, 22607};
constexpr std::int64_t kRarSfxOffsets[] = {61440, 64000, 66560, 71168, 71680};

// Texts that must first occur at one of the positions of a block read from
// offset 0.
struct HeadProbe {
  int blockLength;
  std::string_view text;
  int positions[2];  // -1 = unused
};

constexpr HeadProbe kAinSfx = {35, "AIN"sv, {32, -1}};
constexpr HeadProbe kUc2Sfx = {32, "UC2X"sv, {28, -1}};
constexpr HeadProbe kWwpack = {31, "WWP"sv, {28, -1}};
constexpr HeadProbe kArxSfx = {41, "$ARX"sv, {5, 37}};
constexpr HeadProbe kRarSfxHead = {32, "RSFX"sv, {28, -1}};

// Executable compressors: two bytes at one of two positions of a block from
// offset 0, in files larger than 330 bytes.
constexpr std::int64_t kPackedMinSize = 331;

struct PairProbe {
  int blockLength;
  std::string_view pair;
  int positions[2];  // -1 = unused
};

constexpr PairProbe kLzexe = {30, "LZ"sv, {28, -1}};
constexpr PairProbe kTinyProg = {30, "tz"sv, {28, -1}};
constexpr PairProbe kPklite = {48, "PK"sv, {30, 46}};

// Diet: "dlz" at one position and two marker bytes at another.
struct DietRule {
  int dlzAt;
  int markAt;
  std::uint8_t mark0;
  std::uint8_t mark1;
};

constexpr int kDietBlock = 111;
constexpr DietRule kDietRules[] = {
    {35, 0, 0x0B, 0x0E}, {65, 0, 0xF9, 0x9C},   {87, 18, 0x9D, 0x89},
    {87, 0, 0x9D, 0x89}, {107, 18, 0x9D, 0x89}, {108, 18, 0x9D, 0x89},
};

[[gnu::always_inline]] inline bool TextAt(const FileView& file, std::int64_t offset, std::string_view text) {
  if (offset < 0) offset += file.size;
  const std::int64_t n = static_cast<std::int64_t>(text.size());
  if (offset < 0 || offset + n > file.size) return false;
  // Most files fail on the first byte, which the head holds.
  if (offset + n <= file.headLen) {
    const std::uint8_t* p = file.head + offset;
    return n == 0 || (p[0] == static_cast<std::uint8_t>(text[0]) && std::memcmp(p, text.data(), n) == 0);
  }
  std::uint8_t buf[64];
  return file.Read(offset, static_cast<int>(n), buf) && std::memcmp(buf, text.data(), n) == 0;
}

// The count bytes from offset: in place where the view holds them, else
// copied into buf; nullptr when they cannot be read.
const std::uint8_t* BytesAt(const FileView& file, std::int64_t offset, int count, std::uint8_t* buf) {
  if (const std::uint8_t* held = file.Held(offset, count)) return held;
  return file.Read(offset, count, buf) ? buf : nullptr;
}

bool AnyOffset(const FileView& file, const std::int64_t* offsets, std::size_t count, std::string_view text) {
  for (std::size_t i = 0; i < count; ++i)
    if (TextAt(file, offsets[i], text)) return true;
  return false;
}

bool Holds(const FileView& file, const HeadProbe& probe) {
  std::uint8_t copy[64];
  const std::uint8_t* block = BytesAt(file, 0, probe.blockLength, copy);
  if (block == nullptr) return false;
  const std::string_view bytes(reinterpret_cast<const char*>(block), probe.blockLength);
  // The text first at a position starts there: most files fail on that.
  bool startsAtOne = false;
  for (int at : probe.positions)
    if (at >= 0 && bytes[at] == probe.text[0]) startsAtOne = true;
  if (!startsAtOne) return false;
  int first = FirstOffset(probe.text, bytes);
  return first >= 0 && (first == probe.positions[0] || first == probe.positions[1]);
}

bool Holds(const FileView& file, const PairProbe& probe) {
  std::uint8_t copy[64];
  if (file.size < kPackedMinSize) return false;
  const std::uint8_t* block = BytesAt(file, 0, probe.blockLength, copy);
  if (block == nullptr) return false;
  for (int at : probe.positions)
    if (at >= 0 && block[at] == static_cast<std::uint8_t>(probe.pair[0]) &&
        block[at + 1] == static_cast<std::uint8_t>(probe.pair[1]))
      return true;
  return false;
}

template <typename Probe>
bool OnName(const ShortString& name, Probe probe) {
  return OnOpenedFile(name, false, probe);
}

// The executable-compressor probes also ask for an existing file first.
template <typename Probe>
bool OnExistingFile(const ShortString& name, Probe probe) {
  return FileExists(name) && OnName(name, probe);
}

}  // namespace

bool ProbeZipSfx(const FileView& file) {
  for (const OffsetText& step : kZipSfxSteps)
    if (TextAt(file, step.offset, step.text)) return true;
  return false;
}

bool ProbeVexSfx(const FileView& file) { return AnyOffset(file, kVexSfxOffsets, std::size(kVexSfxOffsets), "**VEX"sv); }

bool ProbeRarSfx(const FileView& file) {
  return Holds(file, kRarSfxHead) || AnyOffset(file, kRarSfxOffsets, std::size(kRarSfxOffsets), "Rar!"sv);
}

bool ProbeInstallShield(const FileView& file) { return IsDosExe(file) && TextAt(file, 943, "InstallShield Self"sv); }

bool ProbeAinSfx(const FileView& file) { return Holds(file, kAinSfx); }
bool ProbeUc2Sfx(const FileView& file) { return Holds(file, kUc2Sfx); }
bool ProbeWwpack(const FileView& file) { return Holds(file, kWwpack); }
bool ProbeArxSfx(const FileView& file) { return Holds(file, kArxSfx); }
bool ProbeLzexe(const FileView& file) { return Holds(file, kLzexe); }
bool ProbeTinyProg(const FileView& file) { return Holds(file, kTinyProg); }
bool ProbePklite(const FileView& file) { return Holds(file, kPklite); }

bool ProbeDiet(const FileView& file) {
  std::uint8_t copy[kDietBlock];
  if (file.size < kPackedMinSize) return false;
  const std::uint8_t* b = BytesAt(file, 0, kDietBlock, copy);
  if (b == nullptr) return false;
  for (const DietRule& rule : kDietRules)
    if (b[rule.dlzAt] == 'd' && b[rule.dlzAt + 1] == 'l' && b[rule.dlzAt + 2] == 'z' && b[rule.markAt] == rule.mark0 &&
        b[rule.markAt + 1] == rule.mark1)
      return true;
  return false;
}

bool RunProbe(ProbeId probe, const FileView& file) {
  switch (probe) {
    case ProbeId::ZipSfx: return ProbeZipSfx(file);
    case ProbeId::RarSfx: return ProbeRarSfx(file);
    case ProbeId::VexSfx: return ProbeVexSfx(file);
    case ProbeId::Uc2Sfx: return ProbeUc2Sfx(file);
    case ProbeId::AinSfx: return ProbeAinSfx(file);
    case ProbeId::Lzexe: return ProbeLzexe(file);
    case ProbeId::Diet: return ProbeDiet(file);
    case ProbeId::Pklite: return ProbePklite(file);
    case ProbeId::TinyProg: return ProbeTinyProg(file);
    case ProbeId::Wwpack: return ProbeWwpack(file);
    case ProbeId::ArxSfx: return ProbeArxSfx(file);
    case ProbeId::InstallShield: return ProbeInstallShield(file);
  }
  return false;
}

bool ProbeZipSfx(const ShortString& name) {
  return OnName(name, [](const FileView& f) { return ProbeZipSfx(f); });
}
bool ProbeRarSfx(const ShortString& name) {
  return OnName(name, [](const FileView& f) { return ProbeRarSfx(f); });
}
bool ProbeVexSfx(const ShortString& name) {
  return OnName(name, [](const FileView& f) { return ProbeVexSfx(f); });
}
bool ProbeUc2Sfx(const ShortString& name) {
  return OnName(name, [](const FileView& f) { return ProbeUc2Sfx(f); });
}
bool ProbeAinSfx(const ShortString& name) {
  return OnName(name, [](const FileView& f) { return ProbeAinSfx(f); });
}
bool ProbeDiet(const ShortString& name) {
  return OnExistingFile(name, [](const FileView& f) { return ProbeDiet(f); });
}
bool ProbeWwpack(const ShortString& name) {
  return OnName(name, [](const FileView& f) { return ProbeWwpack(f); });
}
bool ProbeArxSfx(const ShortString& name) {
  return OnName(name, [](const FileView& f) { return ProbeArxSfx(f); });
}
bool ProbeInstallShield(const ShortString& name) {
  return OnName(name, [](const FileView& f) { return ProbeInstallShield(f); });
}
bool ProbeLzexe(const ShortString& name) {
  return OnExistingFile(name, [](const FileView& f) { return ProbeLzexe(f); });
}
bool ProbePklite(const ShortString& name) {
  return OnExistingFile(name, [](const FileView& f) { return ProbePklite(f); });
}
bool ProbeTinyProg(const ShortString& name) {
  return OnExistingFile(name, [](const FileView& f) { return ProbeTinyProg(f); });
}
