// What the engine needs from an archive reader. One backend per way of
// reading: a library (libarchive), or a host program behind a private
// directory. A backend reads one archive, member by member, in stored order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace unpack {

// One stored member as the archive describes it.
struct Member {
  std::string name;          // stored name, "/" between components, CP437 bytes
  std::uint64_t size = 0;    // unpacked size
  std::uint64_t packed = 0;  // packed size (0 when the format does not say)
  bool sizeKnown = true;     // false until the data is read (a lone .gz stream)
  std::uint16_t time = 0;    // DOS packed time and date
  std::uint16_t date = 0;
  std::uint8_t attr = 0;  // DOS attribute bits as stored (0 when none)
  bool isDir = false;
  bool isLink = false;     // a symbolic or hard link (or a device): never made as such
  std::string hardLinkTo;  // a hard link: the stored name of its file
  bool encrypted = false;
  std::string method;       // short method name for listings ("Deflated")
  std::uint64_t holes = 0;  // bytes of size a sparse member does not store (holes)
  bool hasCrc = false;      // crc is the stored CRC-32 of the data, for
  std::uint32_t crc = 0;    // backends whose reader does not check it
  std::string note;         // what the listing adds: stored data not made here
};

// Where a member's bytes go: an output file, standard output, or nowhere.
class DataSink {
 public:
  virtual ~DataSink() = default;
  // False when the bytes cannot be taken (disk full ...); reading stops.
  virtual bool Put(const void* data, std::size_t size) = 0;
  // size zero bytes of a sparse member's hole; a file leaves them unwritten.
  virtual bool Hole(std::uint64_t size) {
    static const char zeros[64 * 1024] = {};
    while (size) {
      std::size_t n = size < sizeof zeros ? static_cast<std::size_t>(size) : sizeof zeros;
      if (!Put(zeros, n)) return false;
      size -= n;
    }
    return true;
  }
};

enum class Status {
  kOk,
  kEnd,           // Next: no more members
  kCannotOpen,    // Open: the archive file cannot be read
  kNotArchive,    // Open: not this backend's format
  kDamaged,       // headers or data are broken, a check failed
  kNeedPassword,  // Read: the member is encrypted and no password was given
  kBadPassword,   // Read: the password given is wrong
  kUnsupported,   // Read: the member uses a method the backend cannot read
  kSinkFailed,    // Read: the sink refused the bytes
  kNoRoom,        // Read: no room for the decoder's files in TMPDIR
  kMissingPart,   // Next, Read: the rest is in a part of the set that is not
                  // there (a cabinet of a set); ErrorText says which
};

// Asks the user for the password of an archive; false when there is nobody
// to ask (no terminal) or the user cancelled.
using PasswordQuestion = bool (*)(const std::string& archive, std::string& password);

class Backend {
 public:
  virtual ~Backend() = default;
  // Called before Open when the line gave no password: the backend may ask
  // through it when a member turns out to need one.
  virtual void AllowPasswordQuestions(PasswordQuestion ask) {}
  // Opens the archive (a DOS name); password may be empty.
  virtual Status Open(const std::string& dosArchive, const std::string& password) = 0;
  // The next member's header, in stored order; kEnd after the last.
  virtual Status Next(Member& member) = 0;
  // All bytes of the member Next gave last, checked (CRC) before kOk. Called
  // at most once per member; a member not read is skipped.
  virtual Status Read(DataSink& sink) = 0;
  // Text of the last failure, for messages ("ZIP bad CRC").
  virtual std::string ErrorText() const = 0;
};

}  // namespace unpack
