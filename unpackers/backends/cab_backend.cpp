#include "unpackers/backends/cab_backend.h"

#include <mspack.h>

#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "dos/text/cp437.h"
#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/mspack_errors.h"
#include "unpackers/backends/mspack_io.h"

namespace unpack {

namespace {

const char* MethodName(const mscabd_folder* folder) {
  if (!folder) return "";
  switch (MSCABD_COMP_METHOD(folder->comp_type)) {
    case MSCAB_COMP_NONE: return "Stored";
    case MSCAB_COMP_MSZIP: return "MSZIP";
    case MSCAB_COMP_QUANTUM: return "Quantum";
    case MSCAB_COMP_LZX: return "LZX";
  }
  return "Unknown";
}

// The stored name with "/" between components, in code page 437: a name
// flagged as UTF-8 is converted where CP437 has its characters, other
// bytes above 127 become "_".
std::string StoredName(const mscabd_file* f) {
  std::string raw = f->filename ? f->filename : "";
  if (f->attribs & MSCAB_ATTRIB_UTF_NAME) {
    std::string cp;
    if (dos::Utf8ToCp437(raw, cp)) raw = cp;
    else
      for (char& c : raw)
        if (static_cast<unsigned char>(c) >= 0x80) c = '_';
  }
  for (char& c : raw)
    if (c == '\\') c = '/';
  return raw;
}

// A file entry as the cabinet stores it: its folder index says whether the
// file is continued from the cabinet before (0xFFFD), to the next (0xFFFE)
// or both (0xFFFF). libmspack does not hand the index out.
struct StoredEntry {
  std::string name;
  std::uint32_t length = 0, offset = 0;
  std::uint16_t folder = 0;
  bool FromPrevious() const { return folder == 0xFFFD || folder == 0xFFFF; }
  bool ToNext() const { return folder == 0xFFFE || folder == 0xFFFF; }
  bool Is(const mscabd_file* f) const { return f->length == length && f->offset == offset && name == f->filename; }
};

std::uint32_t Le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// What libmspack does not hand out of a cabinet's header: the file entries
// as stored, and where the last folder's count of data blocks lies.
struct StoredCabinet {
  std::vector<StoredEntry> entries;
  std::uint64_t lastBlocksAt = 0;  // 0: not found
  unsigned lastBlocks = 0;
};

// Skips a zero-terminated string at `at`; false when there is none.
bool SkipString(DosStream& file, std::uint64_t& at) {
  unsigned char chunk[256];
  const std::size_t got = file.ReadAt(at, chunk, sizeof chunk);
  const void* end = std::memchr(chunk, 0, got);
  if (!end) return false;
  at += static_cast<std::uint64_t>(static_cast<const unsigned char*>(end) - chunk) + 1;
  return true;
}

// The header of the cabinet dosName (libmspack has read it already); empty
// parts when they cannot be read.
StoredCabinet ReadStored(const std::string& dosName) {
  StoredCabinet cab;
  DosStream file;
  unsigned char header[40];
  if (file.Open(dosName) || file.ReadAt(0, header, sizeof header) < 36) return cab;
  const unsigned flags = Le(header + 30, 2), folders = Le(header + 26, 2);
  std::uint64_t folderAt = 36;
  unsigned folderSize = 8;
  if (flags & MSCAB_HDR_RESV) {
    folderAt += 4 + Le(header + 36, 2);
    folderSize += header[38];
  }
  bool named = true;
  for (unsigned bit : {MSCAB_HDR_PREVCAB, MSCAB_HDR_NEXTCAB})
    if (flags & bit) named = named && SkipString(file, folderAt) && SkipString(file, folderAt);
  if (named && folders) {
    unsigned char count[2];
    cab.lastBlocksAt = folderAt + std::uint64_t{folderSize} * (folders - 1) + 4;
    if (file.ReadAt(cab.lastBlocksAt, count, 2) == 2) cab.lastBlocks = Le(count, 2);
    else cab.lastBlocksAt = 0;
  }
  std::vector<StoredEntry>& entries = cab.entries;
  std::uint64_t at = Le(header + 16, 4);
  const unsigned count = Le(header + 28, 2);
  for (unsigned i = 0; i < count; ++i) {
    unsigned char fixed[16 + 256];
    const std::size_t got = file.ReadAt(at, fixed, sizeof fixed);
    const unsigned char* end =
        got > 16 ? static_cast<const unsigned char*>(std::memchr(fixed + 16, 0, got - 16)) : nullptr;
    if (!end) {
      entries.clear();
      return cab;
    }
    StoredEntry e;
    e.length = Le(fixed, 4);
    e.offset = Le(fixed + 4, 4);
    e.folder = static_cast<std::uint16_t>(Le(fixed + 8, 2));
    e.name.assign(reinterpret_cast<const char*>(fixed + 16), reinterpret_cast<const char*>(end));
    entries.push_back(e);
    at += static_cast<std::uint64_t>(end - fixed) + 1;
  }
  return cab;
}

bool AnyFromPrevious(const std::vector<StoredEntry>& entries) {
  for (const StoredEntry& e : entries)
    if (e.FromPrevious()) return true;
  return false;
}

// A neighbour's name as the header gives it, looked for in the directory of
// the cabinet that names it (its own path, if any, is not followed).
std::string Neighbour(const std::string& dosCabinet, const char* stored) {
  const std::size_t dirEnd = dosCabinet.find_last_of("\\/:");
  std::string name = stored;
  const std::size_t nameStart = name.find_last_of("\\/:");
  if (nameStart != std::string::npos) name.erase(0, nameStart + 1);
  return (dirEnd == std::string::npos ? "" : dosCabinet.substr(0, dirEnd + 1)) + name;
}

// "DISK2.CAB (Disk 2)": the name and the disk the header gives.
std::string Described(const char* name, const char* disk) {
  std::string text = name ? name : "";
  if (disk && *disk) text += std::string(" (") + disk + ")";
  return text;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

unsigned Count(const mscabd_file* f) {
  unsigned n = 0;
  for (; f; f = f->next) ++n;
  return n;
}

// A cabinet and the cabinets of its set. Run on any cabinet of a set, the
// backend takes the next cabinets from the same directory by the names the
// headers give, as far as they are there, and so hands out every file from
// that cabinet on; when the named cabinet's first folder is continued from
// the cabinet before, the cabinets before are taken as well (back to where
// that folder begins), so the files continued from there come out whole.
// Files only in cabinets before the named one are not handed out. A file
// whose data lies in a cabinet that is not there is reported as such, and
// so is the rest of the set after the last cabinet that is.
class CabBackend : public Backend {
 public:
  ~CabBackend() override { Close(); }

  Status Open(const std::string& dosArchive, const std::string&) override {
    mspack_system* sys = io_.System();
    if (!sys || !(cabd_ = mspack_create_cab_decompressor(sys))) {
      error_ = "libmspack cannot be used";
      return Status::kNotArchive;
    }
    named_ = dosArchive;
    if (!Gather(true)) {
      const int e = cabd_ ? cabd_->last_error(cabd_) : MSPACK_ERR_NOMEMORY;
      error_ = MspackErrorText(e);
      return e == MSPACK_ERR_OPEN ? Status::kCannotOpen : Status::kNotArchive;
    }
    return Status::kOk;
  }

  Status Next(Member& m) override {
    current_ = current_ ? current_->next : (started_ ? nullptr : First());
    started_ = true;
    if (!current_) {
      if (setEnd_.empty() || endSaid_) return Status::kEnd;
      endSaid_ = true;
      error_ = setEnd_;
      return Status::kMissingPart;
    }
    const mscabd_file* f = current_;
    m.name = StoredName(f);
    m.size = f->length;
    m.attr = static_cast<std::uint8_t>(f->attribs & 0x27);
    m.method = MethodName(f->folder);
    int year = f->date_y < 1980 ? 0 : f->date_y - 1980;
    m.date = static_cast<std::uint16_t>((year & 0x7F) << 9 | (f->date_m & 0x0F) << 5 | (f->date_d & 0x1F));
    m.time = static_cast<std::uint16_t>((f->time_h & 0x1F) << 11 | (f->time_m & 0x3F) << 5 | ((f->time_s / 2) & 0x1F));
    return Status::kOk;
  }

  Status Read(DataSink& sink) override {
    if (!current_) return Status::kDamaged;
    if (InMissingPart(current_)) return Status::kMissingPart;
    io_.SendTo(&sink);
    int e = cabd_->extract(cabd_, current_, MspackIo::kSinkName);
    if (io_.SinkRefused()) return Status::kSinkFailed;
    if (e != MSPACK_ERR_OK) {
      error_ = MspackErrorText(e);
      return Status::kDamaged;
    }
    if (io_.Written() != current_->length) {
      error_ = "wrong length";
      return Status::kDamaged;
    }
    return Status::kOk;
  }

  std::string ErrorText() const override { return error_; }

 private:
  // The most cabinets one set is followed through (a set whose names run
  // in a circle stops at the first name seen twice).
  static constexpr unsigned kMostCabinets = 1000;

  void Close() {
    if (cab_) cabd_->close(cabd_, cab_);
    cab_ = nullptr;
    if (cabd_) mspack_destroy_cab_decompressor(cabd_);
    cabd_ = nullptr;
  }

  mscabd_cabinet* OpenCabinet(const std::string& dosName) {
    names_.push_back(dosName);
    return cabd_->open(cabd_, names_.back().c_str());
  }

  // The named cabinet, the next ones, and (back) the ones before it that
  // its first folder needs; false when the named one cannot be read.
  bool Gather(bool back) {
    if (!(cab_ = OpenCabinet(named_))) return false;
    std::set<std::string> seen{Upper(named_)};
    mscabd_cabinet* tail = cab_;
    std::string why = "is not here";
    while ((tail->flags & MSCAB_HDR_NEXTCAB) && tail->nextname) {
      mscabd_cabinet* next = Neighbouring(tail, tail->nextname, seen, why);
      if (next && cabd_->append(cabd_, tail, next) != MSPACK_ERR_OK) {
        cabd_->close(cabd_, next);
        next = nullptr;
        why = "is not the next one of this set";
      }
      if (!next) break;
      tail = next;
    }
    if (tail->flags & MSCAB_HDR_NEXTCAB) {
      const std::string next = Described(tail->nextname, tail->nextinfo);
      setEnd_ = "the set goes on in " + next + ", which " + why;
      const StoredCabinet stored = ReadStored(tail->filename);
      for (const StoredEntry& e : stored.entries)
        if (e.ToNext()) goesOn_.push_back(e);
      goesOnText_ = "continues in " + next + ", which " + why;
      // The last folder goes on in the cabinet that is not there through a
      // block split between the two: libmspack would read the first part
      // and fail the files before it too, so this cabinet is read once more
      // with its last folder ending at the block before.
      if (!goesOn_.empty() && stored.lastBlocksAt && stored.lastBlocks > 1 &&
          shortened_.insert(tail->filename).second) {
        std::string count;
        count += static_cast<char>((stored.lastBlocks - 1) & 0xFF);
        count += static_cast<char>((stored.lastBlocks - 1) >> 8);
        io_.Overlay(tail->filename, stored.lastBlocksAt, count);
        return Restart(back);
      }
    }
    // The files handed out: the named cabinet's and the later ones'. The
    // cabinets put before them bring their own files first, which are
    // passed over; libmspack keeps their entries of a file continued from
    // them, so the files handed out are the list's last ones.
    std::vector<std::tuple<std::string, unsigned, unsigned>> handed;
    for (const mscabd_file* f = cab_->files; f; f = f->next) handed.emplace_back(f->filename, f->length, f->offset);
    std::vector<StoredEntry> headEntries = ReadStored(named_).entries;
    mscabd_cabinet* head = cab_;
    why = "is not here";
    while (back && AnyFromPrevious(headEntries) && (head->flags & MSCAB_HDR_PREVCAB) && head->prevname) {
      mscabd_cabinet* before = Neighbouring(head, head->prevname, seen, why);
      if (before && cabd_->prepend(cabd_, head, before) != MSPACK_ERR_OK) {
        cabd_->close(cabd_, before);
        before = nullptr;
        why = "is not the one before in this set";
      }
      if (!before) break;
      head = before;
      headEntries = ReadStored(head->filename).entries;
    }
    skip_ = Count(cab_->files) - static_cast<unsigned>(handed.size());
    if (head != cab_ && !LastFilesAre(handed)) {
      // The cabinets before do not agree with this one: it is read without them.
      if (!Restart(false)) return false;
      comesFromText_ = "begins in " + Described(cab_->prevname, cab_->previnfo) + ", which does not match";
      return true;
    }
    if (AnyFromPrevious(headEntries)) {
      for (const StoredEntry& e : headEntries)
        if (e.FromPrevious()) comesFrom_.push_back(e);
      comesFromText_ = "begins in " + Described(head->prevname, head->previnfo) + ", which " + why;
    }
    return true;
  }

  // Gathers the set afresh (the shortened cabinets stay shortened).
  bool Restart(bool back) {
    Close();
    names_.clear();
    setEnd_.clear();
    goesOn_.clear();
    comesFrom_.clear();
    skip_ = 0;
    cabd_ = mspack_create_cab_decompressor(io_.System());
    return cabd_ && Gather(back);
  }

  // The cabinet the header of `from` names as its neighbour, opened, when
  // it is there and of the same set; else nullptr and why it is not.
  mscabd_cabinet* Neighbouring(const mscabd_cabinet* from, const char* stored, std::set<std::string>& seen,
                               std::string& why) {
    const std::string name = Neighbour(from->filename, stored);
    if (!seen.insert(Upper(name)).second || seen.size() > kMostCabinets) {
      why = "came before in the set";
      return nullptr;
    }
    mscabd_cabinet* other = OpenCabinet(name);
    if (!other) {
      const int e = cabd_->last_error(cabd_);
      why = e == MSPACK_ERR_OPEN ? "is not here" : std::string("is damaged (") + MspackErrorText(e) + ")";
      return nullptr;
    }
    if (other->set_id != from->set_id) {
      cabd_->close(cabd_, other);
      why = "belongs to another set";
      return nullptr;
    }
    return other;
  }

  // The files handed out are the last ones of the set's list, as before the
  // cabinets before were added (by what was kept of them: the pointers may
  // be gone).
  bool LastFilesAre(const std::vector<std::tuple<std::string, unsigned, unsigned>>& handed) const {
    std::size_t i = 0;
    for (const mscabd_file* f = First(); f; f = f->next, ++i)
      if (i >= handed.size() || handed[i] != std::make_tuple(std::string(f->filename), f->length, f->offset))
        return false;
    return i == handed.size();
  }

  const mscabd_file* First() const {
    const mscabd_file* f = cab_->files;
    for (unsigned i = 0; f && i < skip_; ++i) f = f->next;
    return f;
  }
  mscabd_file* First() { return const_cast<mscabd_file*>(static_cast<const CabBackend*>(this)->First()); }

  // A file whose data lies partly in a cabinet that is not there: the
  // set's first folder continued from before, the last one to the next.
  bool InMissingPart(const mscabd_file* f) {
    const mscabd_folder* last = cab_->folders;
    while (last && last->next) last = last->next;
    for (const StoredEntry& e : comesFrom_)
      if (f->folder == cab_->folders && e.Is(f)) {
        error_ = comesFromText_;
        return true;
      }
    for (const StoredEntry& e : goesOn_)
      if (f->folder == last && e.Is(f)) {
        error_ = goesOnText_;
        return true;
      }
    return false;
  }

  MspackIo io_;
  mscab_decompressor* cabd_ = nullptr;
  mscabd_cabinet* cab_ = nullptr;  // the named cabinet, with its set
  std::string named_;
  std::deque<std::string> names_;    // the cabinets' names, as libmspack keeps them
  std::set<std::string> shortened_;  // cabinets read without their last, split block
  unsigned skip_ = 0;                // files at the start of the list from the cabinets before
  std::vector<StoredEntry> comesFrom_, goesOn_;
  std::string comesFromText_, goesOnText_, setEnd_;
  bool endSaid_ = false;
  mscabd_file* current_ = nullptr;
  bool started_ = false;
  std::string error_;
};

}  // namespace

std::unique_ptr<Backend> MakeCabBackend() { return std::make_unique<CabBackend>(); }

}  // namespace unpack
