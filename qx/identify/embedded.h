// Archives inside files the rows leave unknown: self-extractors whose stub
// no probe knows (LHA, ARJ, RAR, ZOO and ZIP ones) and archives with data in
// front. A place counts only when a whole header passes its own checks
// (checksum or CRC, sizes that fit the file), so text that merely looks like
// a signature is passed over.
#pragma once
#include <cstdint>
#include "qx/identify/view.h"

enum class EmbeddedKind : std::uint8_t { None, Lha, Arj, Rar4, Rar5, Zoo, Zip };

struct EmbeddedArchive {
  EmbeddedKind kind = EmbeddedKind::None;
  std::int64_t start = -1;  // file offset of the archive's first header
  // RAR 5 archives: the flags of the main header (RAR 1.5-4 and ARJ keep
  // theirs at the header offsets the rows read).
  bool isMultiVolume = false;
  bool isAvLocked = false;
};

// The bytes looked through for headers: the first 64 KB of the file, and as
// much after the end of an executable's image (the DOS image, or the last
// section of a Windows program) when that lies further on.
constexpr std::int64_t kEmbeddedScanBytes = 64 * 1024;

// The archive that starts first: a checked header in those bytes, or a ZIP
// whose end record near the end of the file leads through its central
// directory to a local header.
EmbeddedArchive FindEmbeddedArchive(const FileView& file);
