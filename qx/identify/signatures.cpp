// The signature rows in their order (the Crush gate, the Crush rows that
// decide a file behind the gate, the format rows for every other file) and
// the matcher that reads them.
#include "qx/identify/signatures.h"

#include "common/paths.h"

namespace {

using namespace std::string_view_literals;

constexpr Term At(int offset, std::string_view text) {
  return {TermKind::At, static_cast<std::int16_t>(offset), 0, 0, text};
}
constexpr Term FirstIn(int low, int high, std::string_view text) {
  return {TermKind::FirstIn, static_cast<std::int16_t>(low), static_cast<std::int16_t>(high), 0, text};
}
constexpr Term ByteIn(int offset, std::uint8_t low, std::uint8_t high) {
  return {TermKind::ByteIn, static_cast<std::int16_t>(offset), low, high, {}};
}
constexpr Term ByteIs(int offset, std::uint8_t value) { return ByteIn(offset, value, value); }
constexpr Term Digit(int offset) { return ByteIn(offset, '0', '9'); }
constexpr Term ProbeHolds(ProbeId probe) { return {TermKind::Probe, static_cast<std::int16_t>(probe), 0, 0, {}}; }
constexpr Term TailIs(TailKind kind) { return {TermKind::Tail, static_cast<std::int16_t>(kind), 0, 0, {}}; }
constexpr Term TailIsNot(TailKind kind) { return {TermKind::NotTail, static_cast<std::int16_t>(kind), 0, 0, {}}; }
constexpr Term ExtIs(std::string_view ext) { return {TermKind::ExtIs, 0, 0, 0, ext}; }
constexpr Term NameHas(std::string_view text) { return {TermKind::NameHas, 0, 0, 0, text}; }
constexpr Term RawNameLacks(std::string_view text) { return {TermKind::RawNameLacks, 0, 0, 0, text}; }
constexpr Term Or{TermKind::Or, 0, 0, 0, {}};

}  // namespace

const SignatureRow kCrushGate = {"A",
                                 0,
                                 Outcome::Code,
                                 {At(34, "CRUSH$"sv), Or, FirstIn(23, 38, ".CRU"sv), Or, FirstIn(23, 30, ".cru"sv), Or,
                                  FirstIn(81, 88, ".cru"sv), Or, At(0, "CRUSH"sv)}};

const SignatureRow kCrushRows[] = {
    {"A1", 46, Outcome::Code, {At(0, "CRUSH"sv)}},
    {"A2", 22, Outcome::Code, {At(0, "PK\x03\x04"sv)}},
    {"A3", 23, Outcome::Code, {At(0, "\x60\xEA"sv), Or, At(2, "\x60\xEA"sv), Or, At(40, ".ARJ"sv)}},
    {"A4", 24, Outcome::Code, {At(2, "-lh"sv)}},
    {"A5", 25, Outcome::Code, {At(0, "ZOO"sv)}},
    {"A6", 26, Outcome::Code, {At(0, "HA"sv)}},
    {"A7", 0, Outcome::Code, {}},
};
const int kCrushRowCount = static_cast<int>(std::size(kCrushRows));

const SignatureRow kFormatRows[] = {
    // clang-format off
    {"B1", 2, Outcome::Code, {At(0, "PK\x03\x04"sv)}},
    {"B2", 2, Outcome::Code, {ProbeHolds(ProbeId::ZipSfx)}},
    {"B3", 38, Outcome::Code, {At(0, "\x1F\x8B\x08\x08"sv), Or, At(0, "\x1F\x9D\x90"sv)}},
    {"B4", 8, Outcome::ArjFlags, {At(0, "\x60\xEA"sv), Or, At(2, "\x60\xEA"sv)}},
    {"B5", 71, Outcome::Code, {At(14, "\x1A" "Jar\x1B\x00"sv)}},
    {"B6", 15, Outcome::RarFlags,
     {At(0, "RE~^"sv), Or, At(0, "Rar"sv), Or, ProbeHolds(ProbeId::RarSfx)}},
    {"B7", 90, Outcome::VexFlags, {At(7, "**VEX**"sv)}},
    {"B8", 90, Outcome::Code, {ProbeHolds(ProbeId::VexSfx)}},
    {"B9", 14, Outcome::Code, {At(0, "HLSQZ"sv)}},
    {"B10", 21, Outcome::Code, {At(0, "SQWEZ"sv)}},
    {"B11", 13, Outcome::Code, {At(0, "HPAK"sv)}},
    {"B12", 11, Outcome::Code, {At(0, "\x91" "3HF"sv)}},
    {"B13", 3, Outcome::Code, {At(20, "\xDC\xA7\xC4\xFD"sv)}},
    {"B14", 12, Outcome::Code, {At(0, "HA"sv)}},
    {"B15", 6, Outcome::Code, {At(0, "MDmd"sv)}},
    {"B16", 18, Outcome::Code, {At(0, "LM\x1A\x08\x00"sv), Or, At(0, "LM\x1A\x07\x00"sv)}},
    {"B17", 36, Outcome::Code, {At(3, "LH5"sv)}},
    {"B18", 37, Outcome::Code, {At(0, "\xD4\x03" "SB \x00"sv)}},
    {"B19", 40, Outcome::Code, {At(2, "-ah"sv), ByteIs(6, '-')}},
    {"B20", 39, Outcome::Code,
     {At(1, "\x80"sv), At(3, "\x00"sv), Or, At(1, "\x81"sv), At(3, "\x00"sv), Or,
      At(1, "\x82"sv), At(3, "\x00"sv), Or, At(1, "\x83"sv), At(3, "\x00"sv), Or,
      At(1, "\x84"sv), At(3, "\x00"sv)}},
    {"B21", 41, Outcome::Code, {At(1, "\x00\x00\x00"sv), ExtIs(".CPZ"sv)}},
    {"B22", 42, Outcome::Code, {At(0, "JRchive"sv)}},
    {"B23", 43, Outcome::Code, {At(0, "JARCS"sv)}},
    {"B24", 44, Outcome::Code, {At(0, "DS\x00"sv)}},
    {"B25", 45, Outcome::Code, {At(0, "PK\x03\x06"sv)}},
    {"B26", 50, Outcome::Code, {At(0, "7\x04"sv)}},
    {"B27", 51, Outcome::Code, {At(14, "YC"sv)}},
    {"B28", 52, Outcome::Code, {At(0, "X1"sv), Or, At(0, "XhDr"sv)}},
    {"B29", 53, Outcome::Code,
     {At(0, "\x76\xFF"sv), ByteIn(2, 0x20, 0x3F), RawNameLacks(".DQT"sv), Or,
      At(0, "\x76\xFF"sv), ByteIn(6, 0x20, 0x3F), RawNameLacks(".DQT"sv), Or,
      At(4, "\x76\xFF"sv), ByteIn(2, 0x20, 0x3F), RawNameLacks(".DQT"sv), Or,
      At(4, "\x76\xFF"sv), ByteIn(6, 0x20, 0x3F), RawNameLacks(".DQT"sv)}},
    {"B30", 54, Outcome::Code, {At(0, "\xAD\x36\x22"sv)}},
    {"B31", 55, Outcome::Code, {At(0, "\x4E\xF5\x46\xE9\x6C\xE5"sv)}},
    {"B32", 56, Outcome::Code, {At(0, "LEOLZW"sv)}},
    {"B33", 57, Outcome::Code, {At(0, "\x1F\x8B\x08"sv)}},
    {"B34", 59, Outcome::Code, {At(0, "SChF"sv)}},
    {"B35", 60, Outcome::Code, {At(0, "PSA"sv)}},
    {"B36", 63, Outcome::Code, {At(0, "DSIGDCC"sv)}},
    {"B37", 64, Outcome::Code, {At(0, "\x1F\x9F\x4A\x10\x0A"sv)}},
    {"B38", 65, Outcome::Code, {At(0, "\xA8" "MP\xA8"sv)}},
    {"B39", 66, Outcome::Code, {At(0, "\x76\xFF"sv)}},
    {"B40", 67, Outcome::Code, {At(0, "Vostrander"sv)}},
    {"B41", 68, Outcome::Code, {At(0, "\x00\x06"sv), TailIsNot(TailKind::Zar)}},
    {"B42", 72, Outcome::Code, {At(0, "ESP"sv)}},
    {"B43", 73, Outcome::Code, {At(0, "\x01" "ZPK\x01"sv)}},
    {"B44", 76, Outcome::Code, {At(0, "\xBC\x40"sv)}},
    {"B45", 78, Outcome::Code, {At(0, "UFA"sv)}},
    {"B46", 74, Outcome::Code, {At(0, "-H2O"sv)}},
    {"B47", 79, Outcome::Code, {At(0, "MSCF"sv)}},
    {"B48", 80, Outcome::Code, {At(0, "FOXSQZ"sv)}},
    {"B49", 81, Outcome::Code, {At(0, ",AR7"sv)}},
    {"B50", 83, Outcome::Code, {At(0, "PPMZ"sv)}},
    {"B51", 84, Outcome::Code, {At(0, "SZDD\x88\xF0"sv)}},
    {"B52", 85, Outcome::Code, {At(0, "MP3\x1A"sv)}},
    {"B53", 86, Outcome::Code, {At(0, "OZ\xDD"sv)}},
    {"B54", 82, Outcome::Code, {At(0, "\x65\x5D\x13\x8C\x08\x01\x03\x00"sv)}},
    {"B55", 89, Outcome::Code, {At(0, "gW\x04\x01"sv)}},
    {"B56", 91, Outcome::Code, {At(3, "OctSqu"sv)}},
    {"B57", 92, Outcome::Code, {At(0, "\x05\x01\x01\x00"sv)}},
    {"B58", 94, Outcome::Code, {At(0, "SIT!"sv)}},
    {"B59", 95, Outcome::Code, {At(0, "\x01\x08\x0B\x08\xEF\x00\x9E" "2061"sv)}},
    {"B60", 97, Outcome::Code, {At(0, "UHA"sv)}},
    {"B61", 98, Outcome::Code, {At(0, "\x02" "AB"sv)}},
    {"B62", 99, Outcome::Code, {At(0, "CO\x00"sv)}},
    {"B63", 101, Outcome::Code, {At(0, "\x89" "LZO"sv)}},
    {"B64", 103, Outcome::Code, {At(0, "\x93\xB9\x06"sv)}},
    {"B65", 109, Outcome::Code, {At(0, "\x13\x5D\x65\x8C"sv)}},
    {"B66", 108, Outcome::Code, {At(0, "BOA"sv)}},
    {"B67", 96, Outcome::Code, {At(0, "BZ"sv), Digit(2), Digit(3)}},
    {"B68", 100, Outcome::Code, {At(0, "BZ"sv), ByteIs(2, 'h'), Digit(3)}},
    {"B69", 112, Outcome::Code, {At(0, "\x40\xE2\x01\x00"sv)}},
    {"B70", 113, Outcome::Code, {At(0, "\x1B\x03" "Descript"sv)}},
    {"B71", 114, Outcome::Code, {At(0, "Ora "sv)}},
    {"B72", 115, Outcome::Code, {At(0, "\x1A" "FC\x1A"sv)}},
    {"B73", 69, Outcome::Code, {At(0, "WIC"sv)}},
    {"B74", 75, Outcome::Code, {At(0, "OWS "sv)}},
    {"B75", 58, Outcome::Code, {At(0, "WWP"sv)}},
    {"B76", 31, Outcome::Code, {At(0, "GIF"sv)}},
    {"B77", 32, Outcome::Code, {At(6, "JFIF"sv)}},
    {"B78", 33, Outcome::Code, {At(0, "hsi"sv)}},
    {"B79", 19, Outcome::Code,
     {At(0, "\xFF" "BSG"sv), Or, At(1, "\xFF" "BSG"sv), Or, At(3, "\xFF" "BSG"sv), Or,
      At(1, "\x00\xAE\x02"sv), Or, At(1, "\x00\xAE\x03"sv), Or, At(1, "\x00\xAE\x07"sv)}},
    {"B80", 4, Outcome::LzhFamily,
     {At(2, "-l"sv), ByteIs(6, '-'), Or, At(3, "-l"sv), ByteIs(7, '-'), Or,
      At(11, "-l"sv), ByteIs(15, '-'), Or, At(2, "-TK1-"sv)}},
    {"B81", 34, Outcome::Code, {At(0, "!\x12"sv), Or, At(0, "!\x11"sv)}},
    {"B82", 10, Outcome::Code, {At(0, "UC2"sv), Or, At(0, "UC2SFX Header"sv)}},
    {"B83", 48, Outcome::VexOr, {ProbeHolds(ProbeId::Uc2Sfx)}},
    {"B84", 35, Outcome::Code, {ProbeHolds(ProbeId::AinSfx)}},
    {"B85", 27, Outcome::Code, {ProbeHolds(ProbeId::Lzexe)}},
    {"B86", 29, Outcome::Code, {ProbeHolds(ProbeId::Diet)}},
    {"B87", 28, Outcome::Code, {ProbeHolds(ProbeId::Pklite)}},
    {"B88", 30, Outcome::Code, {ProbeHolds(ProbeId::TinyProg)}},
    {"B89", 49, Outcome::VexOr, {ProbeHolds(ProbeId::Wwpack)}},
    {"B90", 47, Outcome::Code, {ProbeHolds(ProbeId::ArxSfx)}},
    {"B91", 105, Outcome::Code, {ProbeHolds(ProbeId::InstallShield)}},
    {"B92", 5, Outcome::Code, {TailIs(TailKind::Dwc)}},
    {"B93", 110, Outcome::Code, {At(0, "\x00"sv), TailIs(TailKind::Arg)}},
    {"B94", 61, Outcome::Code, {TailIs(TailKind::Zar)}},
    {"B95", 70, Outcome::Code, {TailIs(TailKind::RKive), ByteIn(2, 0x00, 0x0F)}},
    {"B96", 0, Outcome::XPackKind, {TailIs(TailKind::XPack)}},
    {"B97", 77, Outcome::Code, {NameHas(".ARI"sv)}},
    {"B98", 104, Outcome::Code, {NameHas(".TAR"sv)}},
    {"B99", 106, Outcome::Code, {NameHas(".CAR"sv)}},
    {"B100", 102, Outcome::Code, {At(1, "\x00"sv), NameHas(".SZ"sv)}},
    {"B101", 7, Outcome::Code, {NameHas(".LBR"sv)}},
    {"B102", 0, Outcome::ArcWalk, {}},
    // clang-format on
};
const int kFormatRowCount = static_cast<int>(std::size(kFormatRows));

static_assert(std::size(kFormatRows) <= FormatRowList::kMost, "every format row has its place in a list");

const FormatRowList& FormatRowsFor(std::string_view header) {
  // Index 256: every row.
  static const auto byFirst = [] {
    std::array<FormatRowList, 257> rows{};
    for (int i = 0; i < kFormatRowCount; ++i) {
      const RowGate& g = kFormatRows[i].gate;
      bool onlyFirst = !g.open;
      for (int k = 0; k < g.count; ++k)
        if (g.needs[k].offset != 0) onlyFirst = false;
      for (int b = 0; b < 256; ++b) {
        bool wanted = !onlyFirst;
        for (int k = 0; k < g.count && !wanted; ++k) wanted = g.needs[k].byte == b;
        if (wanted) rows[b].rows[rows[b].count++] = static_cast<std::uint8_t>(i);
      }
      rows[256].rows[rows[256].count++] = static_cast<std::uint8_t>(i);
    }
    return rows;
  }();
  return byFirst[header.empty() ? 256 : static_cast<std::uint8_t>(header[0])];
}

const SignatureRow kLzhFamily[] = {
    {"B80.1", 20, Outcome::Code, {At(2, "-lZ"sv), ByteIs(6, '-')}},
    {"B80.2", 107, Outcome::Code, {At(2, "-lz"sv), ByteIs(6, '-')}},
    {"B80.3", 47, Outcome::Code, {At(2, "-lh1-"sv), ExtIs(".ARX"sv)}},
    {"B80.4", 62, Outcome::Code, {At(2, "-lh7-"sv)}},
    {"B80.5", 4, Outcome::Code, {}},
};
const int kLzhFamilyCount = static_cast<int>(std::size(kLzhFamily));

const SignatureRow kXPackKinds[] = {
    {"B96.1", 88, Outcome::Code, {At(0, "jm"sv)}},
    {"B96.2", 87, Outcome::Code, {At(0, "xpa"sv)}},
    {"B96.3", 93, Outcome::Code, {At(0, "\xCD jm"sv)}},
    {"B96.4", 0, Outcome::Code, {}},
};
const int kXPackKindsCount = static_cast<int>(std::size(kXPackKinds));

MatchContext::MatchContext(const FileView& file, const ShortString& header, const ShortString& name)
    : file_(file), header_(header.View()), name_(name), upperName_(name, 79) {
  UpperNameInPlace(upperName_);
}

bool MatchContext::HeaderByte(int k, std::uint8_t& value) const {
  if (k < 0 || k >= static_cast<int>(header_.size())) return false;
  value = static_cast<std::uint8_t>(header_[k]);
  return true;
}

bool MatchContext::Probe(ProbeId probe) {
  std::uint8_t& known = probeKnown_[static_cast<int>(probe)];
  if (known == 0) known = RunProbe(probe, file_) ? 2 : 1;
  return known == 2;
}

bool MatchContext::Tail(TailKind kind) {
  std::uint8_t& known = tailKnown_[static_cast<int>(kind)];
  if (known == 0) known = TailCheck(file_, kind) ? 2 : 1;
  return known == 2;
}

namespace {

bool TermHolds(const Term& term, MatchContext& context) {
  switch (term.kind) {
    case TermKind::At: {
      // The text must stand at the offset and nowhere before it; the cheap
      // comparison at the offset decides most rows.
      std::string_view h = context.Header();
      std::size_t at = static_cast<std::size_t>(term.a);
      if (at + term.text.size() > h.size()) return false;
      // The first byte rules out almost every row without a full comparison.
      if (!term.text.empty() && h[at] != term.text[0]) return false;
      if (h.compare(at, term.text.size(), term.text) != 0) return false;
      return FirstOffset(term.text, h.substr(0, at + term.text.size() - 1)) < 0;
    }
    case TermKind::FirstIn: {
      // An occurrence beyond b does not matter: the search stops there.
      std::string_view h = context.Header();
      std::size_t end = static_cast<std::size_t>(term.b) + term.text.size();
      int at = FirstOffset(term.text, end < h.size() ? h.substr(0, end) : h);
      return at >= term.a && at <= term.b;
    }
    case TermKind::ByteIn: {
      std::uint8_t value = 0;
      return context.HeaderByte(term.a, value) && value >= term.b && value <= term.c;
    }
    case TermKind::Probe: return context.Probe(static_cast<ProbeId>(term.a));
    case TermKind::Tail: return context.Tail(static_cast<TailKind>(term.a));
    case TermKind::NotTail: return !context.Tail(static_cast<TailKind>(term.a));
    case TermKind::ExtIs: return ExtOf(context.UpperCasedName()).View() == term.text;
    case TermKind::NameHas: return FirstOffset(term.text, context.UpperCasedName().View()) >= 0;
    case TermKind::RawNameLacks: return FirstOffset(term.text, context.Name().View()) < 0;
    case TermKind::End:
    case TermKind::Or: break;
  }
  return true;
}

}  // namespace

bool RowHolds(const SignatureRow& row, MatchContext& context) {
  if (!row.gate.Lets(context.Header())) return false;
  bool alternative = true;
  for (const Term& term : row.terms) {
    if (term.kind == TermKind::End) break;
    if (term.kind == TermKind::Or) {
      if (alternative) return true;
      alternative = true;
      continue;
    }
    if (!alternative) continue;
    // An offset term whose first byte differs fails here without the call.
    if (term.kind == TermKind::At && !term.text.empty()) {
      std::string_view h = context.Header();
      std::size_t at = static_cast<std::size_t>(term.a);
      if (at + term.text.size() > h.size() || h[at] != term.text[0]) {
        alternative = false;
        continue;
      }
    }
    alternative = TermHolds(term, context);
  }
  return alternative;
}
