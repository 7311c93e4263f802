#include "qx/identify/view.h"

#include <cstring>

#include "dos/files/files.h"

namespace {

constexpr int kWindowBytes = 16 * 1024;

}  // namespace

bool FileView::ReadElsewhere(std::int64_t offset, int count, std::uint8_t* out) const {
  if (offset < 0 || count < 0 || offset + count > size) return false;
  if (count == 0) return true;
  if (offset + count <= headLen) {
    std::memcpy(out, head + offset, count);
    return true;
  }
  if (tailLen > 0 && offset >= size - tailLen) {
    std::memcpy(out, tail + (offset - (size - tailLen)), count);
    return true;
  }
  return readMore != nullptr && readMore(readContext, offset, out, count);
}

OpenedFile::OpenedFile() : head_(new std::uint8_t[kHeadBytes]) {}

OpenedFile::~OpenedFile() { Close(); }

void OpenedFile::Close() {
  if (isOpen_) dos::CloseFile(handle_);
  isOpen_ = false;
  view_ = FileView();
  tailTried_ = false;
  windowStart_ = -1;
  windowLen_ = 0;
}

bool OpenedFile::Open(const ShortString& name) {
  Close();
  if (dos::OpenFile(name.CStr().c_str(), dos::kOpenRead | dos::kOpenNoInherit, handle_) != dos::kOk) return false;
  isOpen_ = true;
  // A device (CON, AUX ...) is no file to read: it could wait for input.
  std::uint16_t info = 0;
  if (dos::GetDeviceInfo(handle_, info) != dos::kOk || (info & 0x80) != 0) {
    Close();
    return false;
  }
  view_.readMore = &OpenedFile::ReadFromFile;
  view_.readContext = this;

  // The head from offset 0. A read that stops short has met the end of the
  // file, which gives the size without asking for it.
  std::uint32_t done = 0;
  bool headRead = dos::ReadFileLarge(handle_, head_.get(), kHeadBytes, done) == dos::kOk;
  view_.head = head_.get();
  view_.headLen = headRead ? done : 0;
  if (headRead && done < static_cast<std::uint32_t>(kHeadBytes)) {
    view_.size = done;
    return true;
  }
  std::uint32_t end = 0;
  if (dos::SeekFile(handle_, 0, 2, end) != dos::kOk) {
    Close();
    return false;
  }
  view_.size = end;
  if (view_.headLen > view_.size) view_.headLen = view_.size;
  return true;
}

bool OpenedFile::ReadAt(std::int64_t offset, std::uint8_t* out, std::int64_t count, std::int64_t& done) {
  done = 0;
  if (offset < 0 || offset > 0xFFFFFFFFLL || count <= 0) return false;
  std::uint32_t got = 0;
  if (dos::ReadFileAt(handle_, static_cast<std::uint32_t>(offset), out, static_cast<std::uint32_t>(count), got) !=
      dos::kOk)
    return false;
  done = got;
  return true;
}

bool OpenedFile::ReadFromFile(void* context, std::int64_t offset, std::uint8_t* out, int count) {
  auto* self = static_cast<OpenedFile*>(context);
  if (!self->isOpen_) return false;
  FileView& v = self->view_;
  // The tail: the last bytes, once; what of them the head holds already is
  // taken from there, only the rest is read.
  if (offset >= v.size - kTailBytes && !self->tailTried_) {
    self->tailTried_ = true;
    std::int64_t start = v.size - kTailBytes;
    if (!self->tail_) self->tail_.reset(new std::uint8_t[kTailBytes]);
    std::uint8_t* tail = self->tail_.get();
    std::int64_t held = start >= 0 && v.headLen > start ? v.headLen - start : 0;
    if (held > kTailBytes) held = kTailBytes;
    if (held > 0) std::memcpy(tail, v.head + start, static_cast<std::size_t>(held));
    std::int64_t done = 0;
    if (start >= 0 && (held == kTailBytes || (self->ReadAt(start + held, tail + held, kTailBytes - held, done) &&
                                              done == kTailBytes - held))) {
      v.tail = tail;
      v.tailLen = kTailBytes;
      return v.Read(offset, count, out);
    }
  }
  if (count > kWindowBytes) {
    std::int64_t done = 0;
    return self->ReadAt(offset, out, count, done) && done == count;
  }
  bool inWindow = self->windowStart_ >= 0 && offset >= self->windowStart_ &&
                  offset + count <= self->windowStart_ + self->windowLen_;
  if (!inWindow) {
    if (!self->window_) self->window_.reset(new std::uint8_t[kWindowBytes]);
    std::int64_t done = 0;
    self->windowStart_ = -1;
    if (!self->ReadAt(offset, self->window_.get(), kWindowBytes, done)) return false;
    self->windowStart_ = offset;
    self->windowLen_ = done;
    if (count > done) return false;
  }
  std::memcpy(out, self->window_.get() + (offset - self->windowStart_), count);
  return true;
}
