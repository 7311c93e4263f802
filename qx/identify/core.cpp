// The identification sequence on a file view: header, the Crush gate and
// its rows, the format rows with their sub-rules and flags; and the
// view-level measurements.
#include "qx/identify/core.h"

#include "qx/identify/embedded.h"
#include "qx/identify/signatures.h"

namespace {

constexpr std::int64_t kMinFileSize = 20;
constexpr int kHeaderMax = 255;
constexpr int kArcRecord = 29;

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool Bit(std::uint8_t value, int n) { return ((value >> n) & 1) != 0; }

std::uint8_t HeaderAt(std::string_view h, std::size_t k) { return k < h.size() ? static_cast<std::uint8_t>(h[k]) : 0; }

// The flags of the three formats that carry them; bytes beyond a short
// header count as zero.
void SetFlags(Outcome outcome, std::string_view h, Identification& r) {
  switch (outcome) {
    case Outcome::ArjFlags: {
      std::uint8_t lock = FirstOffset("\x60\xEA", h) == 0 ? HeaderAt(h, 8) : HeaderAt(h, 10);
      r.isMultiVolume = Bit(HeaderAt(h, 8), 2) || Bit(HeaderAt(h, 10), 2);
      r.isAvLocked = Bit(lock, 6) || Bit(lock, 1);
      break;
    }
    case Outcome::RarFlags:
      r.isMultiVolume = Bit(HeaderAt(h, 10), 0);
      r.isAvLocked = Bit(HeaderAt(h, 10), 5) || Bit(HeaderAt(h, 10), 2);
      break;
    case Outcome::VexFlags:
      r.isMultiVolume = Bit(HeaderAt(h, 6), 3);
      r.isAvLocked = Bit(HeaderAt(h, 6), 4) || Bit(HeaderAt(h, 6), 6);
      break;
    default: break;
  }
}

// The first row of a sub-table that holds; the last row always does.
const SignatureRow& FirstHolding(const SignatureRow* rows, int count, MatchContext& context) {
  for (int i = 0; i < count - 1; ++i)
    if (RowHolds(rows[i], context)) return rows[i];
  return rows[count - 1];
}

Identification Decide(const SignatureRow& row, MatchContext& context) {
  Identification r;
  r.code = row.code;
  r.row = row.id;
  switch (row.outcome) {
    case Outcome::Code: break;
    case Outcome::ArjFlags:
    case Outcome::RarFlags:
    case Outcome::VexFlags:
      SetFlags(row.outcome, context.Header(), r);
      r.carriesFlags = true;
      break;
    case Outcome::LzhFamily: {
      const SignatureRow& sub = FirstHolding(kLzhFamily, kLzhFamilyCount, context);
      r.code = sub.code;
      r.row = sub.id;
      break;
    }
    case Outcome::XPackKind: {
      const SignatureRow& sub = FirstHolding(kXPackKinds, kXPackKindsCount, context);
      r.code = sub.code;
      r.row = sub.id;
      break;
    }
    case Outcome::VexOr:
      if (context.Probe(ProbeId::VexSfx)) r.code = 90;
      break;
    case Outcome::ArcWalk: r.code = ProbeArcFamily(context.File()); break;
  }
  return r;
}

// The type of an archive found inside a file the rows left unknown, by
// its first header; ARJ and RAR flags from the bytes the rows read, taken
// from where the archive starts.
Identification FromEmbedded(const FileView& file, const ShortString& name, const Identification& unknown) {
  EmbeddedArchive found = FindEmbeddedArchive(file);
  if (found.kind == EmbeddedKind::None) return unknown;
  std::int64_t count = file.size - found.start < kHeaderMax ? file.size - found.start : kHeaderMax;
  std::uint8_t bytes[kHeaderMax];
  ShortString header(kHeaderMax);
  if (count > 0 && file.Read(found.start, static_cast<int>(count), bytes))
    header = std::string_view(reinterpret_cast<const char*>(bytes), count);
  MatchContext context(file, header, name);
  Identification r;
  r.row = "embedded";
  switch (found.kind) {
    case EmbeddedKind::Lha: r.code = FirstHolding(kLzhFamily, kLzhFamilyCount, context).code; break;
    case EmbeddedKind::Zip: r.code = 2; break;
    case EmbeddedKind::Zoo: r.code = 3; break;
    case EmbeddedKind::Arj:
      r.code = 8;
      SetFlags(Outcome::ArjFlags, context.Header(), r);
      r.carriesFlags = true;
      break;
    case EmbeddedKind::Rar4:
      r.code = 15;
      SetFlags(Outcome::RarFlags, context.Header(), r);
      r.carriesFlags = true;
      break;
    case EmbeddedKind::Rar5:
      r.code = 15;
      r.isMultiVolume = found.isMultiVolume;
      r.isAvLocked = found.isAvLocked;
      r.carriesFlags = true;
      break;
    case EmbeddedKind::None: break;
  }
  return r;
}

}  // namespace

int FirstOffset(std::string_view text, std::string_view s) {
  if (text.empty()) return -1;
  std::size_t at = s.find(text);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::int32_t ExeImageSize(const FileView& file) {
  std::uint8_t mz[6];
  if (!file.Read(0, 6, mz)) return -1;
  std::int32_t lastPage = Word(mz + 2);
  std::int32_t pages = Word(mz + 4);
  if (pages == 0) return lastPage < 512 ? lastPage - 512 : -1;
  // The full page count, also beyond 512 pages, so that the data appended to
  // a large executable is found at its real end.
  return (pages - 1) * 512 + lastPage;
}

bool IsDosExe(const FileView& file) {
  std::uint8_t sig[2];
  if (!file.Read(0, 2, sig)) return false;
  std::uint16_t word = Word(sig);
  return (word == 0x5A4D || word == 0x4D5A) && ExeImageSize(file) > 0;
}

bool ReadHeader(const FileView& file, ShortString& header) {
  header.Clear();
  if (file.size < kMinFileSize) return false;
  std::int64_t start = IsDosExe(file) ? ExeImageSize(file) : 0;
  std::int64_t count = file.size < kHeaderMax ? file.size : kHeaderMax;
  if (count > file.size - start) count = file.size - start;
  if (count < 0) count = 0;
  std::uint8_t bytes[kHeaderMax];
  if (count > 0 && file.Read(start, static_cast<int>(count), bytes))
    header = std::string_view(reinterpret_cast<const char*>(bytes), count);
  return true;
}

bool TailCheck(const FileView& file, TailKind kind) {
  std::uint8_t t[3];
  if (!file.Read(file.size - 3, 3, t)) return false;
  switch (kind) {
    case TailKind::Dwc: return t[0] == 'D' && t[1] == 'W' && t[2] == 'C';
    case TailKind::Zar: return t[0] == 'P' && t[1] == 'T';
    case TailKind::Arg: return t[2] == 0x01;
    case TailKind::XPack: return t[1] == 'j' && t[2] == 'm';
    case TailKind::RKive:
      return (t[0] == 0x00 && t[1] == 0x00 && t[2] >= 0x30 && t[2] <= 0x7A) || (t[1] == 'R' && t[2] == 'K');
  }
  return false;
}

std::uint8_t ProbeArcFamily(const FileView& file) {
  std::int64_t pos = IsDosExe(file) ? ExeImageSize(file) : 0;
  std::uint8_t r = 0;
  std::uint8_t rec[kArcRecord];
  while (file.Read(pos, kArcRecord, rec) && rec[0] == 0x1A) {
    pos += kArcRecord;
    r = 1;
    if (rec[1] < 0x0A) continue;
    if (rec[12] == 0x14 && rec[13] == 0x15 && rec[14] == 0x13) r = 16;
    if (rec[1] >= 0x48) r = 9;
    else if (rec[1] == 0x14) r = 17;
    break;
  }
  return r;
}

void UpperNameInPlace(ShortString& name) {
  char* p = name.MutableData();
  for (int i = 0; i < name.Length(); ++i) {
    std::uint8_t c = static_cast<std::uint8_t>(p[i]);
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    else if (c == 0x84) c = 0x8E;
    else if (c == 0x94) c = 0x99;
    else if (c == 0x81) c = 0x9A;
    p[i] = static_cast<char>(c);
  }
}

ShortString UpperName(const ShortString& name) {
  ShortString upper(name, 79);
  UpperNameInPlace(upper);
  return upper;
}

Identification IdentifyFromView(const FileView& file, const ShortString& name) {
  ShortString header(kHeaderMax);
  if (!ReadHeader(file, header)) return Identification();
  MatchContext context(file, header, name);
  Identification r;
  if (RowHolds(kCrushGate, context)) {
    r = Decide(FirstHolding(kCrushRows, kCrushRowCount, context), context);
  } else {
    for (int i : FormatRowsFor(context.Header()))
      if (kFormatRows[i].gate.Lets(context.Header()) && RowHolds(kFormatRows[i], context)) {
        r = Decide(kFormatRows[i], context);
        break;
      }
  }
  // Only where the rows say unknown: a self-extractor or an archive with
  // data in front, by a header that passes its own checks.
  return r.code == 0 ? FromEmbedded(file, name, r) : r;
}
