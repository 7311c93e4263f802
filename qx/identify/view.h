// What identification sees of one file: its size, its first bytes and its
// last bytes. Every test of the identifier is answered from these two
// buffers; bytes outside them come from an optional reader (a real file), so
// the answers equal those of seeking and reading the file itself. A file
// reads its head at once, in one read (which, when it stops short, also
// gives the size), and the tail or a window elsewhere when a row or probe
// needs those bytes.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include "common/short_string.h"

// The head, read at open: every near probe offset (the farthest, the VEX
// self-extractor mark at 22 607, ends below it), and the bytes looked
// through for an archive inside the file (64 KB and the room a header there
// may take), so most files are read whole by this one read.
constexpr int kHeadBytes = 64 * 1024 + 4096;
// The last bytes, read at once when a test first asks for any of them: the
// self-installer text at size - 34, the trailer tests on the last three
// bytes, and a ZIP end record with the longest comment.
constexpr int kTailBytes = 0xFFFF + 22;

struct FileView {
  std::int64_t size = 0;
  const std::uint8_t* head = nullptr;  // file bytes [0, headLen)
  std::int64_t headLen = 0;
  const std::uint8_t* tail = nullptr;  // file bytes [size - tailLen, size)
  std::int64_t tailLen = 0;
  // Reads bytes that neither buffer holds; true only for a full read.
  // Without a reader such reads fail, like a read error.
  bool (*readMore)(void* context, std::int64_t offset, std::uint8_t* out, int count) = nullptr;
  void* readContext = nullptr;

  // Copies count bytes from offset; false when the file ends before them or
  // they cannot be read (a read that would come up short).
  bool Read(std::int64_t offset, int count, std::uint8_t* out) const {
    // (Most reads lie in the head.)
    if (offset >= 0 && count > 0 && offset + count <= headLen && offset + count <= size) {
      std::memcpy(out, head + offset, static_cast<std::size_t>(count));
      return true;
    }
    return ReadElsewhere(offset, count, out);
  }
  // The count bytes from offset where one buffer holds them all, else
  // nullptr (then Read copies them).
  const std::uint8_t* Held(std::int64_t offset, std::int64_t count) const {
    if (offset < 0 || count < 0 || offset + count > size) return nullptr;
    if (offset + count <= headLen) return head + offset;
    if (tailLen > 0 && offset >= size - tailLen) return tail + (offset - (size - tailLen));
    return nullptr;
  }

 private:
  bool ReadElsewhere(std::int64_t offset, int count, std::uint8_t* out) const;
};

// A file opened once for identification, read-only and not inherited; its
// head is read at once, the rest on demand, and it is closed on
// destruction.
class OpenedFile {
 public:
  OpenedFile();
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  // False when the name cannot be opened or names a device.
  bool Open(const ShortString& name);
  void Close();
  const FileView& View() const { return view_; }

 private:
  static bool ReadFromFile(void* context, std::int64_t offset, std::uint8_t* out, int count);
  bool ReadAt(std::int64_t offset, std::uint8_t* out, std::int64_t count, std::int64_t& done);

  std::uint16_t handle_ = 0;
  bool isOpen_ = false;
  std::unique_ptr<std::uint8_t[]> head_;
  std::unique_ptr<std::uint8_t[]> tail_;
  bool tailTried_ = false;
  // A window over the rest of the file for the reads beyond the head (the
  // self-extractor marks near 64 KB, a header after a large executable
  // image, a long ARC walk).
  std::unique_ptr<std::uint8_t[]> window_;
  std::int64_t windowStart_ = -1;
  std::int64_t windowLen_ = 0;
  FileView view_;
};

// Opens name, answers step from its view and closes the file again; failed
// when the name cannot be opened.
template <typename Result, typename Step>
Result OnOpenedFile(const ShortString& name, Result failed, Step step) {
  OpenedFile file;
  if (!file.Open(name)) return failed;
  return step(file.View());
}
