#include "qx/swap/media.h"

#include <algorithm>

#include "dos/files/files.h"
#include "dos/pc/address_space.h"
#include "dos/pc/ems.h"
#include "dos/pc/xms.h"

namespace {

constexpr std::uint32_t kFilePiece = 0x800 * 16;  // 800h paragraphs

}  // namespace

bool SwapStream::EmsCopy(std::uint32_t linear, std::uint32_t bytes, bool toMedium) {
  while (bytes > 0) {
    std::uint16_t page = static_cast<std::uint16_t>(position_ / dos::pc::kEmsPageSize);
    std::uint32_t within = position_ % dos::pc::kEmsPageSize;
    std::uint32_t n = std::min<std::uint32_t>(bytes, dos::pc::kEmsPageSize - within);
    if (dos::pc::EmsMapPage(0, page, params_.handle) != 0) return false;
    dos::u8* frame = dos::pc::Ptr(params_.emsFrame, static_cast<dos::u16>(within));
    dos::u8* memory = dos::pc::LinearPtr(linear);
    if (toMedium) std::copy(memory, memory + n, frame);
    else std::copy(frame, frame + n, memory);
    position_ += n;
    linear += n;
    bytes -= n;
  }
  return true;
}

bool SwapStream::FileCopy(std::uint32_t linear, std::uint32_t bytes, bool toMedium) {
  if (!fileOpen_) {
    fileHandle_ = params_.handle;
    fileOpen_ = true;
  }
  while (bytes > 0) {
    dos::u16 n = static_cast<dos::u16>(std::min<std::uint32_t>(bytes, kFilePiece));
    dos::u16 done = 0;
    dos::u8* memory = dos::pc::LinearPtr(linear);
    dos::u16 err =
        toMedium ? dos::WriteFile(fileHandle_, memory, n, done) : dos::ReadFile(fileHandle_, memory, n, done);
    if (err != dos::kOk || done != n) return false;
    position_ += n;
    linear += n;
    bytes -= n;
  }
  return true;
}

bool SwapStream::XmsCopy(std::uint32_t linear, std::uint32_t bytes, bool toMedium) {
  dos::pc::ExtendedMove move;
  move.length = bytes;
  dos::pc::FarPtr memory = dos::pc::FarOf(linear);
  const std::uint32_t conventional = dos::pc::XmsConventional(memory.segment, memory.offset);
  move.sourceHandle = toMedium ? 0 : params_.handle;
  move.sourceOffset = toMedium ? conventional : position_;
  move.destHandle = toMedium ? params_.handle : 0;
  move.destOffset = toMedium ? position_ : conventional;
  dos::u8 error;
  if (dos::pc::XmsMove(move, error) != 1) return false;
  position_ += bytes;
  return true;
}

bool SwapStream::Copy(std::uint32_t linear, std::uint32_t bytes, bool toMedium) {
  switch (params_.method) {
    case kMethodEms: return EmsCopy(linear, bytes, toMedium);
    case kMethodXms: return XmsCopy(linear, bytes, toMedium);
    case kMethodFile: return FileCopy(linear, bytes, toMedium);
    default: return false;
  }
}

bool SwapStream::Write(std::uint32_t linear, std::uint32_t bytes) { return Copy(linear, bytes, true); }

bool SwapStream::Read(std::uint32_t linear, std::uint32_t bytes) { return Copy(linear, bytes, false); }

bool SwapStream::CloseFile() {
  if (params_.method != kMethodFile) return true;
  if (!fileOpen_) fileHandle_ = params_.handle;
  fileOpen_ = false;
  return dos::CloseFile(fileHandle_) == dos::kOk;
}

bool SwapStream::StartReading() {
  position_ = 0;
  if (params_.method != kMethodFile) return true;
  if (dos::OpenFile(params_.swapFile, dos::kOpenRead, fileHandle_) != dos::kOk) return false;
  fileOpen_ = true;
  return true;
}

void SwapStream::UnmapFrame() {
  if (params_.method == kMethodEms) dos::pc::EmsMapPage(0, 0xFFFF, params_.handle);
}

void SwapStream::Release() {
  switch (params_.method) {
    case kMethodEms:
      dos::pc::EmsMapPage(0, 0xFFFF, params_.handle);
      dos::pc::EmsDeallocatePages(params_.handle);
      break;
    case kMethodXms: {
      dos::u8 error;
      dos::pc::XmsFree(params_.handle, error);
      break;
    }
    case kMethodFile:
      if (fileOpen_) dos::CloseFile(fileHandle_);
      fileOpen_ = false;
      dos::DeleteFile(params_.swapFile);
      break;
    default: break;
  }
}
