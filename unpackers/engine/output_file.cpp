#include "unpackers/engine/output_file.h"

#include "dos/files/files.h"
#include "dos/files/host_links.h"
#include "dos/files/long_files.h"
#include "dos/names/drives.h"
#include "dos/session/partial_files.h"

namespace unpack {

namespace {

class FileSink : public DataSink {
 public:
  explicit FileSink(std::uint16_t handle) : handle_(handle) {}
  bool Put(const void* data, std::size_t size) override {
    const char* p = static_cast<const char*>(data);
    while (size) {
      std::uint32_t n = size > 0x40000000u ? 0x40000000u : static_cast<std::uint32_t>(size), done = 0;
      if (dos::WriteFileLarge(handle_, p, n, done) || done != n) return false;
      p += n;
      size -= n;
    }
    if (size) atHole_ = false;
    return true;
  }
  // A hole: the position moves on, nothing is written.
  bool Hole(std::uint64_t size) override {
    std::uint64_t now = 0;
    if (size == 0) return true;
    if (dos::SeekFileLarge(handle_, static_cast<std::int64_t>(size), 1, now)) return false;
    atHole_ = true;
    return true;
  }
  // A hole at the end: the file is made to end where it does.
  bool Finish() {
    std::uint32_t done = 0;
    return !atHole_ || dos::WriteFileLarge(handle_, "", 0, done) == 0;
  }

 private:
  std::uint16_t handle_;
  bool atHole_ = false;
};

enum class Kind { kMissing, kFile, kDirectory, kLink };

Kind KindOf(const std::string& name) {
  std::uint8_t attr = 0;
  if (dos::GetAttributes(name.c_str(), attr)) return dos::IsHostLink(name.c_str()) ? Kind::kLink : Kind::kMissing;
  if (dos::IsHostLink(name.c_str())) return Kind::kLink;
  return (attr & dos::kAttrDirectory) ? Kind::kDirectory : Kind::kFile;
}

std::uint16_t MakeOneDir(const std::string& name) {
  std::uint16_t err = dos::LongMakeDir(name.c_str());
  if (err == dos::kLfnUnsupported) err = dos::MakeDir(name.c_str());
  return err;
}

std::uint16_t Rename(const std::string& from, const std::string& to) {
  std::uint16_t err = dos::LongRenameFile(from.c_str(), to.c_str());
  if (err == dos::kLfnUnsupported) err = dos::RenameFile(from.c_str(), to.c_str());
  return err;
}

// DOS date and time of an existing file as one number; false if unreadable.
bool FileStamp(const std::string& name, std::uint32_t& stamp) {
  std::uint16_t h, time, date;
  if (dos::OpenFile(name.c_str(), dos::kOpenRead | dos::kOpenNoInherit, h)) return false;
  bool ok = dos::GetFileTime(h, time, date) == 0;
  dos::CloseFile(h);
  stamp = (static_cast<std::uint32_t>(date) << 16) | time;
  return ok;
}

std::string DirOfPrefix(const std::string& prefix, const SafePath& path) {
  std::string dir = prefix;
  for (const std::string& d : path.dirs) dir += d + "\\";
  return dir;
}

Placed FromStatus(Status s) {
  switch (s) {
    case Status::kNeedPassword: return Placed::kNeedPassword;
    case Status::kBadPassword: return Placed::kBadPassword;
    case Status::kUnsupported: return Placed::kUnsupported;
    case Status::kSinkFailed: return Placed::kWriteFailed;
    case Status::kNoRoom: return Placed::kNoRoom;
    case Status::kMissingPart: return Placed::kMissingPart;
    default: return Placed::kDamaged;
  }
}

// Puts the checked temporary file under its final name. An existing file
// is first moved to a second temporary name and removed only once the new
// one stands, so a failed rename leaves it in place.
Placed Install(const std::string& temp, const std::string& final, bool exists, const std::string& dir) {
  if (!exists) return Rename(temp, final) ? Placed::kWriteFailed : Placed::kWritten;
  std::string old = dir;
  std::uint16_t h;
  if (dos::CreateTempFile(old, 0, h)) return Placed::kWriteFailed;
  dos::CloseFile(h);
  dos::DeleteFile(old.c_str());
  if (Rename(final, old)) return Placed::kWriteFailed;
  if (Rename(temp, final)) {
    Rename(old, final);
    return Placed::kWriteFailed;
  }
  dos::DeleteFile(old.c_str());
  return Placed::kWritten;
}

// The member's bytes into the open temporary file, then under its final name.
Placed WriteAndInstall(Backend& backend, const Member& member, std::uint16_t h, const std::string& temp,
                       const std::string& final, bool exists, const std::string& dir) {
  FileSink sink(h);
  Status s = backend.Read(sink);
  if (s == Status::kOk && !sink.Finish()) s = Status::kSinkFailed;
  if (s == Status::kOk) dos::SetFileTime(h, member.time, member.date);
  bool closed = dos::CloseFile(h) == 0;
  if (s != Status::kOk || !closed) {
    dos::DeleteFile(temp.c_str());
    return s != Status::kOk ? FromStatus(s) : Placed::kWriteFailed;
  }
  Placed placed = Install(temp, final, exists, dir);
  if (placed != Placed::kWritten) dos::DeleteFile(temp.c_str());
  return placed;
}

}  // namespace

std::uint16_t PrepareTarget(const std::string& target, std::string& prefix) {
  prefix = target;
  if (prefix.empty()) return 0;
  if (prefix.back() != '\\' && prefix.back() != ':') prefix += '\\';
  // Make each missing directory of the path, from the top.
  for (std::size_t at = prefix.find('\\', 0); at != std::string::npos; at = prefix.find('\\', at + 1)) {
    std::string dir = prefix.substr(0, at);
    if (dir.empty() || dir.back() == ':') continue;
    Kind k = KindOf(dir);
    if (k == Kind::kMissing) {
      if (std::uint16_t err = MakeOneDir(dir)) return err;
    } else if (k == Kind::kFile) {
      return dos::kPathNotFound;
    }
  }
  return 0;
}

std::string JoinedName(const std::string& prefix, const SafePath& path) {
  return DirOfPrefix(prefix, path) + path.name;
}

Placed MakeDirectories(const std::string& prefix, const SafePath& path) {
  std::string dir = prefix;
  for (const std::string& d : path.dirs) {
    dir += d;
    switch (KindOf(dir)) {
      case Kind::kMissing:
        if (MakeOneDir(dir)) return Placed::kWriteFailed;
        break;
      case Kind::kDirectory: break;
      default: return Placed::kUnsafe;
    }
    dir += "\\";
  }
  return Placed::kWritten;
}

Placed PlaceMember(Backend& backend, const Member& member, const std::string& prefix, const SafePath& path,
                   Existing existing) {
  Placed dirs = MakeDirectories(prefix, path);
  if (dirs != Placed::kWritten) return dirs;
  std::string dir = DirOfPrefix(prefix, path);
  std::string final = dir + path.name;
  Kind kind = KindOf(final);
  if (kind == Kind::kLink || kind == Kind::kDirectory) return Placed::kUnsafe;
  bool exists = kind == Kind::kFile;
  if (exists && existing == Existing::kKeep) return Placed::kKeptExisting;
  std::uint8_t attr = 0;
  if (exists && dos::GetAttributes(final.c_str(), attr) == 0 && (attr & dos::kAttrReadOnly)) return Placed::kReadOnly;
  if (exists && existing == Existing::kUpdate) {
    std::uint32_t have;
    std::uint32_t stored = (static_cast<std::uint32_t>(member.date) << 16) | member.time;
    if (FileStamp(final, have) && have >= stored) return Placed::kNotNewer;
  }
  // A size the disk cannot take is refused before anything is written (the
  // holes of a sparse member take no room).
  std::uint64_t freeBytes = 0;
  if (member.sizeKnown && member.size - member.holes > 0 && dos::GetFreeSpaceAt(dir.c_str(), freeBytes) == 0 &&
      member.size - member.holes > freeBytes)
    return Placed::kNoSpace;
  std::string temp = dir;
  std::uint16_t h;
  if (dos::CreateTempFile(temp, 0, h)) return Placed::kWriteFailed;
  // A signal that ends the run takes the unfinished file with it.
  dos::RemoveIfKilled(h);
  Placed placed = WriteAndInstall(backend, member, h, temp, final, exists, dir);
  dos::KeepIfKilled(h);
  return placed;
}

}  // namespace unpack
