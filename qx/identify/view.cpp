#include "qx/identify/view.h"

#include <cstring>

#include "dos/files.h"

namespace {

constexpr int kWindowBytes = 4096;

}  // namespace

bool FileView::Read(std::int64_t offset, int count, std::uint8_t* out) const {
  if (offset < 0 || count < 0 || offset + count > size) return false;
  if (count == 0) return true;
  if (offset + count <= headLen) {
    std::memcpy(out, head + offset, count);
    return true;
  }
  if (offset >= size - tailLen) {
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
  windowStart_ = -1;
  windowLen_ = 0;
}

bool OpenedFile::Open(const ShortString& name) {
  Close();
  if (dos::OpenFile(name.CStr().c_str(), dos::kOpenRead | dos::kOpenNoInherit, handle_) != dos::kOk)
    return false;
  isOpen_ = true;
  // A device (CON, AUX ...) is no file to read: it could wait for input.
  std::uint16_t info = 0;
  if (dos::GetDeviceInfo(handle_, info) != dos::kOk || (info & 0x80) != 0) {
    Close();
    return false;
  }
  view_.readMore = &OpenedFile::ReadFromFile;
  view_.readContext = this;

  // The head from offset 0. A read that stops short of the head's length has
  // met the end of the file, which gives the size without a seek.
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
  std::uint32_t pos = 0;
  if (view_.size > view_.headLen &&
      dos::SeekFile(handle_, static_cast<std::int32_t>(view_.size - kTailBytes), 0, pos) == dos::kOk &&
      dos::ReadFileLarge(handle_, tail_, kTailBytes, done) == dos::kOk && done == kTailBytes) {
    view_.tail = tail_;
    view_.tailLen = kTailBytes;
  }
  return true;
}

bool OpenedFile::ReadFromFile(void* context, std::int64_t offset, std::uint8_t* out, int count) {
  auto* self = static_cast<OpenedFile*>(context);
  if (!self->isOpen_) return false;
  if (count > kWindowBytes) {
    std::uint32_t pos = 0;
    std::uint32_t done = 0;
    return offset <= 0x7FFFFFFF &&
           dos::SeekFile(self->handle_, static_cast<std::int32_t>(offset), 0, pos) == dos::kOk &&
           dos::ReadFileLarge(self->handle_, out, count, done) == dos::kOk &&
           done == static_cast<std::uint32_t>(count);
  }
  bool inWindow = self->windowStart_ >= 0 && offset >= self->windowStart_ &&
                  offset + count <= self->windowStart_ + self->windowLen_;
  if (!inWindow) {
    if (!self->window_) self->window_.reset(new std::uint8_t[kWindowBytes]);
    std::uint32_t pos = 0;
    std::uint32_t done = 0;
    self->windowStart_ = -1;
    if (offset > 0x7FFFFFFF ||
        dos::SeekFile(self->handle_, static_cast<std::int32_t>(offset), 0, pos) != dos::kOk ||
        dos::ReadFileLarge(self->handle_, self->window_.get(), kWindowBytes, done) != dos::kOk)
      return false;
    self->windowStart_ = offset;
    self->windowLen_ = done;
    if (static_cast<std::uint32_t>(count) > done) return false;
  }
  std::memcpy(out, self->window_.get() + (offset - self->windowStart_), count);
  return true;
}
