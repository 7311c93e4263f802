// The identifier on an in-memory view of a file: the sequence of signature
// tables, the executable measurements, the trailer tests and the ARC walk.
// IdentifyArchive (identify.h) runs it on a file opened once; tests and the
// fuzz target run it on buffers.
#pragma once
#include <cstdint>
#include <string_view>
#include "common/short_string.h"
#include "qx/identify/view.h"

enum class TailKind : std::uint8_t { Dwc, Zar, Arg, XPack, RKive };

struct Identification {
  std::uint8_t code = 0;
  bool isMultiVolume = false;
  bool isAvLocked = false;
  bool carriesFlags = false;  // decided by a row that sets the two flags
  std::string_view row;       // the deciding table row ("B13"), empty if none
};

// Zero-based offset of the first occurrence of text in s, -1 if none (or if
// text is empty): FindText minus one.
int FirstOffset(std::string_view text, std::string_view s);

std::int32_t ExeImageSize(const FileView& file);
bool IsDosExe(const FileView& file);
// The header: up to 255 bytes from the end of the DOS image (or the start);
// false for files shorter than 20 bytes.
bool ReadHeader(const FileView& file, ShortString& header);
bool TailCheck(const FileView& file, TailKind kind);
std::uint8_t ProbeArcFamily(const FileView& file);
// ASCII letters and the three umlauts upper-cased; other bytes unchanged.
ShortString UpperName(const ShortString& name);
// The same, in place.
void UpperNameInPlace(ShortString& name);

Identification IdentifyFromView(const FileView& file, const ShortString& name);
