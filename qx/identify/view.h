// What identification sees of one file: its size, its first bytes and its
// last bytes. Every test of the identifier is answered from these two
// buffers; bytes outside them come from an optional reader (a real file), so
// the answers equal those of seeking and reading the file itself.
#pragma once
#include <cstdint>
#include <memory>
#include "common/short_string.h"

// The first bytes kept in memory. Every fixed probe offset lies below this
// (the farthest is the RAR self-extractor mark at 71 680, 4 bytes long).
constexpr int kHeadBytes = 72 * 1024;
// The last bytes kept in memory: the self-installer text at size - 34 and the
// trailer tests on the last three bytes.
constexpr int kTailBytes = 34;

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
  bool Read(std::int64_t offset, int count, std::uint8_t* out) const;
};

// A file opened once for identification, read-only and not inherited; its
// head and tail are read at once and it is closed on destruction.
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

  std::uint16_t handle_ = 0;
  bool isOpen_ = false;
  std::unique_ptr<std::uint8_t[]> head_;
  std::uint8_t tail_[kTailBytes] = {};
  // A small window over the rest of the file for the rare reads beyond the
  // head (a header after a large executable image, a long ARC walk).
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
