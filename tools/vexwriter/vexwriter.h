// VEX writer: builds VEX archives (headers, stored and LZ77/Huffman data,
// comments, solid archives, volumes, self-extractor prefix, encryption) for
// tests, samples and the vexwrite tool.
//
// BuildArchive makes the volumes in memory; WriteArchive streams them to
// disk as NAME.VEX, NAME.V00, NAME.V01 ... (NAME.100 after NAME.V99).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexwriter {

using Bytes = std::vector<std::uint8_t>;

// DOS date and time words (date: year-1980 in bits 9-15, month 5-8, day
// 0-4; time: hours 11-15, minutes 5-10, seconds/2 0-4).
std::uint16_t DosDate(int year, int month, int day);
std::uint16_t DosTime(int hour, int minute, int second);

// The CRC register of the format: reflected CRC-32 (EDB88320h), started at
// FFFFFFFFh, never complemented.
std::uint32_t CrcUpdate(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count);
inline std::uint32_t Crc(const std::uint8_t* bytes, std::size_t count) { return CrcUpdate(0xFFFFFFFFu, bytes, count); }

// How method 1 (LZ77 with Huffman coding) data is made.
struct CompressOptions {
  int dictionaryParameter = 10;        // dictionary of 2^(10 + value) bytes, 0 to 12
  std::uint16_t blockSymbols = 32767;  // main symbols per block (new tables after), 1 to 32767
  int maxChain = 128;                  // hash-chain positions looked at per byte
  bool optimal = true;                 // cheapest path over each stretch (else lazy matching)
  bool lazy = true;                    // lazy matching: look one or two bytes ahead
  bool fast = false;                   // fast matching: four-byte chains only, matches
                                       // weighed with block averages (not with optimal)
  std::uint32_t niceLength = 259;      // fast matching: a match this long is taken at once
  bool preferReuse = false;            // take a recent-distance match whenever one exists
  bool literalsOnly = false;           // no matches at all
  int threads = 0;                     // fast matching: threads that parse, 0 = up to 6, one
                                       // a processor it may run on (the output is the same)
};

// Compression levels of vexwrite, 1 (fastest) to 9 (smallest).
constexpr int kDefaultLevel = 5;
constexpr int kBestLevel = 9;
// The settings of a level (dictionary parameter 10).
CompressOptions LevelOptions(int level);

// Counts of what the compressor emitted (for tests that must reach a symbol
// kind or a distance class).
struct CompressStats {
  std::uint32_t blocks = 0;
  std::uint32_t literals = 0;
  std::uint32_t reuse[4] = {};           // symbols 256 to 259
  std::uint32_t distanceClass[23] = {};  // symbols 260 to 282
  std::uint32_t longestCode = 0;         // longest main or length code used
};

// Method 1 data of window[start ..]: window[0 .. start) is the dictionary
// already known to the decoder (earlier files of a solid archive).
Bytes Compress(const Bytes& window, std::size_t start, const CompressOptions& options, CompressStats* stats = nullptr);

// The compressor as a stream: input is given in pieces and compressed data
// comes out as blocks are done, so memory depends on the settings, not on
// the input. One compressor may code several files of a solid archive in
// turn (each file's data is dictionary for the next).
class Compressor {
 public:
  // sizeHint: bytes that will be given in all (history and files), or 0
  // when unknown; smaller tables serve small inputs.
  Compressor(const CompressOptions& options, std::uint64_t sizeHint = 0);
  ~Compressor();
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  const CompressOptions& Options() const;
  // Bytes the decoder already has in its dictionary (earlier files of a
  // solid archive, stored ones too); only between files.
  void AddHistory(const std::uint8_t* bytes, std::size_t count);
  // Starts the data of one file; stats (may be null) counts its symbols.
  void BeginFile(CompressStats* stats);
  // Feeds file bytes; compressed bytes that are complete are appended to out.
  void Feed(const std::uint8_t* bytes, std::size_t count, Bytes& out);
  // Codes the rest of the file and appends the last bytes (whole words).
  void EndFile(Bytes& out);
  // The last count bytes given (or fewer), for a compressor that takes over.
  Bytes RecentBytes(std::size_t count) const;
  // Working memory in bytes (tables and window).
  std::size_t MemoryBytes() const;

 private:
  struct State;
  State* state_;
};

// The compressed form of a comment as stored in main and file headers
// (15-bit length, one main table, literals and context copies). Texts longer
// than 32767 bytes, or whose code would not fit the reader's 16 KB comment
// buffer, are cut until they fit. (DEVEX shows at most the room left in its
// 4107-byte header buffer, about 4000 bytes.)
Bytes CompressComment(const std::string& text);

struct Entry {
  std::string name;                          // stored name, "\" between path components
  Bytes data;                                // file contents (empty for directories)
  std::string sourcePath;                    // when set, the contents are read in pieces from this host
                                             // file instead (data stays empty)
  std::uint64_t sourceSize = 0;              // its expected size (table sizes, volume planning)
  bool storeWhenSmaller = false;             // method 1 falls back to method 0 when the packed
                                             // data would not be smaller than the file
  bool directory = false;                    // directory entry: attribute 10h, no data
  std::uint16_t time = 0;                    // DOS time
  std::uint16_t date = (1 << 5) | 1;         // DOS date, 1-Jan-1980
  std::uint32_t attributes = 0x20;           // low word is the DOS attribute word
  int method = 1;                            // 0 stored, 1 compressed; other values are
                                             // written as given with the data stored
  CompressOptions compress;                  // method 1 settings (dictionaryParameter also
                                             // goes into the header for method 0)
  std::optional<std::string> comment;        // file comment
  std::optional<std::string> password;       // encrypt the data with this password (1 to 56
                                             // printable characters; not for directories)
  std::optional<std::uint32_t> crcOverride;  // write this CRC instead of the real one
  std::uint32_t crc = 0;                     // filled in by BuildArchive
  std::uint32_t size = 0;                    // filled in: bytes of the file
  int methodUsed = 0;                        // filled in: the method written
  std::uint32_t packedSize = 0;              // filled in: packed bytes (all parts)
  CompressStats stats;                       // filled in by BuildArchive
};

struct ArchiveOptions {
  bool solid = false;
  std::optional<std::string> comment;       // main comment (first volume)
  std::optional<std::string> authenticity;  // authenticity text, at most 255 bytes (every volume)
  std::uint16_t creationTime = 0;
  std::uint16_t creationDate = (1 << 5) | 1;
  Bytes prefix;                  // bytes before the main header (self-extractor code)
  std::uint32_t volumeSize = 0;  // 0: one volume; otherwise the largest volume file.
                                 // A volume always takes at least one data byte, so a
                                 // very small size still makes progress.
};

// Builds all volumes; entries get their crc and stats filled in. Returns
// false with a message in error for input the format cannot hold.
bool BuildArchive(const ArchiveOptions& options, std::vector<Entry>& entries, std::vector<Bytes>& volumes,
                  std::string& error);

// Host name of volume index (0 the first) of an archive whose first volume
// is firstName: index 1 gives extension V00, 100 gives V99, 101 gives 100.
std::string VolumeName(const std::string& firstName, int index);
// Host name of the volume after `name`.
std::string NextVolumeName(const std::string& name);

// Writes the archive as host files while it is made: file data is read,
// compressed and written in pieces. On failure no volume is left behind.
bool WriteArchive(const std::string& firstName, const ArchiveOptions& options, std::vector<Entry>& entries,
                  std::string& error);

}  // namespace vexwriter
