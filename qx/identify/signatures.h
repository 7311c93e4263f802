// The signature tables as data. A row holds when any of its alternatives
// holds; an alternative is a run of terms that must all hold, and
// alternatives are separated by an Or term. The first row that holds decides.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>
#include "qx/identify/core.h"
#include "qx/identify/probes.h"

enum class TermKind : std::uint8_t {
  End,           // no more terms
  Or,            // starts the next alternative
  At,            // text first occurs at offset a of the header
  FirstIn,       // text first occurs at an offset from a to b
  ByteIn,        // header byte a is within b..c (false beyond the header)
  Probe,         // an executable / self-extractor probe holds
  Tail,          // TailCheck of a kind holds
  NotTail,       // TailCheck of a kind does not hold
  ExtIs,         // ExtOf(UpperName(name)) equals text
  NameHas,       // UpperName(name) contains text
  RawNameLacks,  // the name as passed in does not contain text (case-sensitive)
};

struct Term {
  TermKind kind = TermKind::End;
  std::int16_t a = 0;
  std::int16_t b = 0;
  std::uint8_t c = 0;
  std::string_view text;
};

// What a row gives when it holds.
enum class Outcome : std::uint8_t {
  Code,       // the row's code
  ArjFlags,   // code 8 and the ARJ flags
  RarFlags,   // code 15 and the RAR flags
  VexFlags,   // code 90 and the VEX flags
  LzhFamily,  // PUT, LZS, ARX, LHark or LZH by the sub-rules
  VexOr,      // VEX when ProbeVexSfx holds, else the row's code
  XPackKind,  // XPack Diskimage, Data, single data, or 0
  ArcWalk,    // ProbeArcFamily
};

constexpr int kMaxTerms = 16;

// What a row needs of the header before its terms are worth reading: for
// each alternative, the first byte of one of its offset texts at that
// offset (an alternative without one lets every header through). Derived
// from the terms, so most rows fail on one byte per alternative.
struct RowGate {
  struct Need {
    std::int16_t offset;
    std::uint8_t byte;
    std::int16_t headerSize;  // the header must reach the text's end
  };
  std::array<Need, kMaxTerms> needs{};
  int count = 0;
  bool open = false;

  constexpr explicit RowGate(const std::array<Term, kMaxTerms>& terms) {
    bool found = false;  // the current alternative has its need
    for (int i = 0; i <= kMaxTerms; ++i) {
      TermKind kind = i < kMaxTerms ? terms[i].kind : TermKind::End;
      if (kind == TermKind::End || kind == TermKind::Or) {
        if (!found) open = true;
        if (kind == TermKind::End) break;
        found = false;
      } else if (kind == TermKind::At && !terms[i].text.empty() && !found) {
        needs[count++] = {terms[i].a, static_cast<std::uint8_t>(terms[i].text[0]),
                          static_cast<std::int16_t>(terms[i].a + terms[i].text.size())};
        found = true;
      }
    }
  }
  bool Lets(std::string_view header) const {
    if (open) return true;
    for (int i = 0; i < count; ++i)
      if (static_cast<std::size_t>(needs[i].headerSize) <= header.size() &&
          static_cast<std::uint8_t>(header[needs[i].offset]) == needs[i].byte)
        return true;
    return false;
  }
};

struct SignatureRow {
  std::string_view id;
  std::uint8_t code;
  Outcome outcome;
  std::array<Term, kMaxTerms> terms;
  RowGate gate{terms};
};

// The Crush gate, as one row whose code is not used: a file it holds for is
// decided by the Crush rows alone, any other file by the format rows.
extern const SignatureRow kCrushGate;
extern const SignatureRow kCrushRows[];
extern const int kCrushRowCount;
extern const SignatureRow kFormatRows[];
extern const int kFormatRowCount;
// The indexes, in order, of the format rows that may hold for the header:
// every row but those whose gate asks only for another first byte (all of
// them for an empty header).
struct FormatRowList {
  static constexpr int kMost = 128;
  std::uint8_t rows[kMost];
  int count = 0;
  const std::uint8_t* begin() const { return rows; }
  const std::uint8_t* end() const { return rows + count; }
};
const FormatRowList& FormatRowsFor(std::string_view header);

// The LZH family (row B80) and the XPack kinds (row B96): sub-tables whose
// last row always holds.
extern const SignatureRow kLzhFamily[];
extern const int kLzhFamilyCount;
extern const SignatureRow kXPackKinds[];
extern const int kXPackKindsCount;

// Everything a row may look at for one file. Probe and trailer results are
// computed once and kept, as the file does not change during one call.
class MatchContext {
 public:
  MatchContext(const FileView& file, const ShortString& header, const ShortString& name);

  const FileView& File() const { return file_; }
  std::string_view Header() const { return header_; }
  // Header byte at offset k; false beyond the header.
  bool HeaderByte(int k, std::uint8_t& value) const;
  bool Probe(ProbeId probe);
  bool Tail(TailKind kind);
  const ShortString& Name() const { return name_; }
  const ShortString& UpperCasedName() const { return upperName_; }

 private:
  const FileView& file_;
  std::string_view header_;
  const ShortString& name_;
  ShortString upperName_{79};
  std::uint8_t probeKnown_[12] = {};  // 0 unknown, 1 false, 2 true
  std::uint8_t tailKnown_[5] = {};
};

bool RowHolds(const SignatureRow& row, MatchContext& context);
