// Deleting, renaming, copying and moving single files.
#include <string>

#include "common/current_dir.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/files.h"
#include "dos/files/same_file.h"
#include "dos/names/drives.h"
#include "dos/pc/address_space.h"
#include "dos/pc/program_heap.h"

namespace {

constexpr dos::u32 kMaxCopyBuffer = 65521;  // the largest block a 16-bit heap hands out
constexpr int kMaxPath = 79;                // a DOS path name

// The full upper-case DOS name, or the name itself when DOS cannot expand it.
std::string FullName(const ShortString& name) {
  std::string full;
  if (dos::TrueName(name.CStr().c_str(), full) != dos::kOk) return UpperText(name).Str();
  return full;
}

bool HasDrive(const ShortString& name) { return name.Length() >= 2 && name[2] == ':'; }

// The drive letter of src once its directory is resolved; 0 when the
// directory cannot be entered.
std::uint8_t ResolvedDriveOf(const ShortString& src) {
  const ShortString saved = GetDir();
  const ShortString dir = DirOf(src);
  if (!dir.Empty() && ChDir(dir) != dos::kOk) return 0;
  const ShortString full(JoinPath(GetDir(), NameOf(src)), 79);
  ChDir(saved);
  return UpCase437(full[1]);
}

}  // namespace

// A name longer than DOS's 79 characters is refused, never cut: the cut
// text would name another file.
static bool Fits(const ShortString& name) { return name.Length() <= kMaxPath; }

void DeleteFile(const ShortString& name) {
  if (Fits(name)) dos::DeleteFile(name.CStr().c_str());
}

std::uint16_t RenameFile(const ShortString& oldName, const ShortString& newName) {
  if (!Fits(oldName) || !Fits(newName)) return dos::kPathNotFound;
  return dos::RenameFile(oldName.CStr().c_str(), newName.CStr().c_str());
}

// The copy of CopyFile; with replace false the destination is created only
// when no file of that name exists (a move never replaces a file).
static bool CopyInto(const ShortString& src, const ShortString& dst, bool replace) {
  if (!Fits(src) || !Fits(dst)) return false;
  // One buffer from the program's heap: the file's size when it fits in the
  // largest free block, else that block; never more than 64 KB - 15.
  const dos::u32 largest = dos::pc::HeapLargestFree();
  if (largest == 0) return false;
  const std::int32_t size = FileSizeOf(src);
  dos::u32 bufferSize = size >= 0 && static_cast<dos::u32>(size) < largest ? static_cast<dos::u32>(size) : largest;
  if (bufferSize > kMaxCopyBuffer) bufferSize = kMaxCopyBuffer;
  if (bufferSize == 0) bufferSize = 1;
  dos::pc::FarPtr block;
  if (!dos::pc::HeapAllocate(bufferSize, block)) return false;
  char* buffer = reinterpret_cast<char*>(dos::pc::Ptr(block.segment, block.offset));

  const std::string from = src.CStr();
  const std::string to = dst.CStr();
  bool ok = false;
  bool created = false;
  dos::u8 attr = 0;
  dos::u16 in = 0, out = 0, time = 0, date = 0;
  if (dos::GetAttributes(from.c_str(), attr) == dos::kOk &&
      dos::OpenFile(from.c_str(), dos::kOpenRead, in) == dos::kOk) {
    ok = dos::GetFileTime(in, time, date) == dos::kOk;
    created = (replace ? dos::CreateFile(to.c_str(), 0, out) : dos::CreateNewFile(to.c_str(), 0, out)) == dos::kOk;
    ok = ok && created;
    while (ok) {
      dos::u16 got = 0, put = 0;
      if (dos::ReadFile(in, buffer, static_cast<dos::u16>(bufferSize), got) != dos::kOk) {
        ok = false;
        break;
      }
      if (got == 0) break;
      if (dos::WriteFile(out, buffer, got, put) != dos::kOk || put < got) ok = false;
    }
    if (dos::CloseFile(in) != dos::kOk) ok = false;
  }
  dos::pc::HeapRelease(block, bufferSize);
  if (!created) return false;

  if (ok) dos::SetFileTime(out, time, date);
  if (dos::CloseFile(out) != dos::kOk) ok = false;
  if (!ok) {
    // An incomplete copy is not left behind under the source's name.
    dos::DeleteFile(to.c_str());
    return false;
  }
  dos::SetAttributes(to.c_str(), attr & ~dos::kAttrDirectory & ~dos::kAttrVolume);
  return true;
}

bool CopyFile(const ShortString& src, const ShortString& dst) { return CopyInto(src, dst, true); }

bool MoveFile(const ShortString& src, const ShortString& dst) {
  if (!Fits(src) || !Fits(dst)) return false;
  // Nothing to move: an existing destination must not be lost for it.
  if (!FileExists(src)) return false;
  bool sameDrive = true;
  if (HasDrive(dst)) {
    if (HasDrive(src) && UpCase437(src[1]) != UpCase437(dst[1])) {
      sameDrive = false;
    } else {
      const std::uint8_t srcDrive = ResolvedDriveOf(src);
      if (srcDrive == 0) return false;
      sameDrive = srcDrive == UpCase437(dst[1]);
    }
  }

  // Two names of one file (also through two drive letters for one host
  // directory): moving it onto itself must not destroy it.
  if (dos::SameFile(src.CStr().c_str(), dst.CStr().c_str())) return true;
  if (sameDrive) {
    if (FullName(src) == FullName(dst)) return true;
    // DOS's rename never replaces a file: a taken name fails the move.
    const std::uint16_t err = RenameFile(src, dst);
    // One DOS drive may span several host file systems; a rename across
    // them is refused, and the file is copied instead.
    if (err != dos::kNotSameDevice) return err == dos::kOk;
  }
  if (!CopyInto(src, dst, false)) return false;
  DeleteFile(src);
  return true;
}
