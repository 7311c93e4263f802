#include "unpackers/engine/engine.h"

#include <map>
#include <vector>

#include "dos/files/files.h"
#include "dos/files/same_file.h"
#include "dos/names/drives.h"
#include "dos/text/cp437.h"
#include "dos/text/printable.h"
#include "unpackers/engine/console.h"
#include "unpackers/engine/filespec.h"
#include "unpackers/engine/listing.h"
#include "unpackers/engine/member_path.h"
#include "unpackers/engine/output_file.h"

namespace unpack {

namespace {

class CountingSink : public DataSink {
 public:
  bool Put(const void*, std::size_t size) override {
    count += size;
    return true;
  }
  bool Hole(std::uint64_t size) override {
    count += size;
    return true;
  }
  std::uint64_t count = 0;
};

// A file this run has written, read again as the data of a hard link to it.
class CopyOfFile : public Backend {
 public:
  explicit CopyOfFile(const std::string& dosName) : name_(dosName) {}
  Status Open(const std::string&, const std::string&) override { return Status::kOk; }
  Status Next(Member&) override { return Status::kEnd; }
  Status Read(DataSink& sink) override {
    std::uint16_t h;
    if (dos::OpenFile(name_.c_str(), dos::kOpenRead | dos::kOpenNoInherit, h)) return Status::kDamaged;
    std::vector<char> buffer(256 * 1024);
    Status s = Status::kOk;
    for (;;) {
      std::uint32_t done = 0;
      if (dos::ReadFileLarge(h, buffer.data(), static_cast<std::uint32_t>(buffer.size()), done)) s = Status::kDamaged;
      if (s != Status::kOk || done == 0) break;
      if (!sink.Put(buffer.data(), done)) {
        s = Status::kSinkFailed;
        break;
      }
    }
    dos::CloseFile(h);
    return s;
  }
  std::string ErrorText() const override { return "cannot read " + name_; }

 private:
  std::string name_;
};

class OutputSink : public DataSink {
 public:
  bool Put(const void* data, std::size_t size) override {
    std::uint32_t done = 0;
    return dos::WriteFileLarge(1, data, static_cast<std::uint32_t>(size), done) == 0 && done == size;
  }
};

// A stored name as the messages show it: "\\" between directories, a
// control character (CR and LF too) as "?".
std::string Shown(const std::string& stored) {
  std::string s = dos::PrintableName(stored);
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

bool HasExtension(const std::string& name) {
  std::size_t cut = name.find_last_of("\\:");
  return name.find('.', cut == std::string::npos ? 0 : cut + 1) != std::string::npos;
}

bool Exists(const std::string& name) {
  std::uint8_t attr;
  return dos::GetAttributes(name.c_str(), attr) == 0 && !(attr & dos::kAttrDirectory);
}

// The archive's name: as given, or with the first default extension that
// names an existing file.
std::string ArchiveFile(const std::string& given, const ArchiveKind& kind) {
  if (Exists(given) || HasExtension(given)) return given;
  for (const char* ext : kind.defaultExtensions)
    if (Exists(given + ext)) return given + ext;
  return given;
}

class Run {
 public:
  Run(const Request& rq, Backend& be, const ArchiveKind& kind) : rq_(rq), be_(be), kind_(kind) {}

  Outcome Go() {
    archive_ = ArchiveFile(rq_.archive, kind_);
    if (rq_.password.empty()) be_.AllowPasswordQuestions(AskPassword);
    switch (be_.Open(archive_, rq_.password)) {
      case Status::kOk: break;
      case Status::kCannotOpen: Say("Cannot open " + archive_ + "\r\n"); return Outcome::kNoArchive;
      default:
        Say(archive_ + " is not a " + kind_.formatName + " archive (" + be_.ErrorText() + ")\r\n");
        return Outcome::kBadArchive;
    }
    if (!Begin()) return worst_;
    for (;;) {
      Member m;
      Status s = be_.Next(m);
      if (s == Status::kEnd) break;
      if (s == Status::kMissingPart) {
        // The members here are done; the rest of the set is not there.
        Say(archive_ + ": " + be_.ErrorText() + "\r\n");
        Note(Outcome::kBadArchive);
        break;
      }
      if (s != Status::kOk) {
        if (s == Status::kNotArchive && seen_ == 0)
          Say(archive_ + " is not a " + kind_.formatName + " archive (" + be_.ErrorText() + ")\r\n");
        else Say(archive_ + ": damaged archive (" + be_.ErrorText() + ")\r\n");
        Note(Outcome::kBadArchive);
        break;
      }
      ++seen_;
      if (!Picked(rq_.specs, rq_.excluded, m.name)) continue;
      if (m.isDir) {
        if (rq_.action == Action::kExtract && rq_.withPaths) MakeDirectoryMember(m);
        ++matchedDirs_;
        continue;
      }
      ++matched_;
      OneMember(m);
    }
    Finish();
    return worst_;
  }

 private:
  void Note(Outcome o) {
    if (o < worst_) worst_ = o;
  }

  bool Begin() {
    switch (rq_.action) {
      case Action::kList: listing_.Begin(archive_); break;
      case Action::kPrint: MessagesToError(); break;
      case Action::kTest: Say("Testing " + archive_ + "\r\n"); break;
      case Action::kExtract:
        Say("Archive: " + archive_ + "\r\n");
        if (PrepareTarget(rq_.target, prefix_)) {
          Say("Cannot create directory " + rq_.target + "\r\n");
          Note(Outcome::kWriteFailed);
          return false;
        }
        shortNames_ = !dos::DriveHasLongNames(TargetDrive());
        break;
    }
    return true;
  }

  std::uint8_t TargetDrive() const {
    if (prefix_.size() >= 2 && prefix_[1] == ':') return static_cast<std::uint8_t>((prefix_[0] & ~0x20) - 'A');
    return dos::GetCurrentDrive();
  }

  void Finish() {
    if (rq_.action == Action::kList) listing_.End();
    // An archive of directories only did its job when they were made.
    if (matched_ == 0 && matchedDirs_ == 0 && worst_ == Outcome::kOk) {
      Say(rq_.specs.empty() && rq_.excluded.empty() ? "No files in " + archive_ + "\r\n"
                                                    : "No files matching in " + archive_ + "\r\n");
      Note(Outcome::kNoMatch);
    }
    if (rq_.action == Action::kTest) {
      if (worst_ == Outcome::kOk) Say("No errors detected in " + archive_ + "\r\n");
      else if (failures_) Say(std::to_string(failures_) + " file(s) failed the test in " + archive_ + "\r\n");
    }
  }

  // A failed read, reported and noted; true when the member was fine.
  bool Checked(Status s, const Member& m, const char* doing) {
    switch (s) {
      case Status::kOk: return true;
      case Status::kNeedPassword:
        Say(std::string(doing) + Shown(m.name) + "  needs a password\r\n");
        Note(Outcome::kBadPassword);
        break;
      case Status::kBadPassword:
        Say(std::string(doing) + Shown(m.name) + "  wrong password\r\n");
        Note(Outcome::kBadPassword);
        break;
      case Status::kUnsupported:
        Say(std::string(doing) + Shown(m.name) + "  unsupported method (" + be_.ErrorText() + ")\r\n");
        Note(Outcome::kCheckFailed);
        break;
      case Status::kSinkFailed:
        Say(std::string(doing) + Shown(m.name) + "  write error\r\n");
        Note(Outcome::kWriteFailed);
        break;
      case Status::kNoRoom:
        Say(std::string(doing) + Shown(m.name) + "  " + be_.ErrorText() + "\r\n");
        Note(Outcome::kWriteFailed);
        break;
      case Status::kMissingPart:
        Say(std::string(doing) + Shown(m.name) + "  " + be_.ErrorText() + "\r\n");
        Note(Outcome::kCheckFailed);
        break;
      default:
        Say(std::string(doing) + Shown(m.name) + "  damaged (" + be_.ErrorText() + ")\r\n");
        Note(Outcome::kCheckFailed);
        break;
    }
    ++failures_;
    return false;
  }

  void OneMember(Member& m) {
    if (m.isLink) {
      if (rq_.action == Action::kExtract && !m.hardLinkTo.empty() && written_.count(m.hardLinkTo)) {
        // A hard link to a file written in this run: a copy of that file.
        CopyOfFile copy(written_[m.hardLinkTo]);
        Extract(m, copy);
        return;
      }
      if (rq_.action == Action::kList) {
        m.method = "Link";
        listing_.Row(m);
      } else if (rq_.action == Action::kExtract) {
        Say("  Skipping: " + Shown(m.name) + "  (a link)\r\n");
        Note(Outcome::kSkipped);
      }
      return;
    }
    switch (rq_.action) {
      case Action::kList: {
        if (!m.sizeKnown) {
          CountingSink count;
          if (!Checked(be_.Read(count), m, "  ")) return;
          m.size = count.count;
        }
        listing_.Row(m);
        break;
      }
      case Action::kTest: {
        CountingSink count;
        if (Checked(be_.Read(count), m, "  Testing: ")) Say("  Testing: " + Shown(m.name) + "  OK\r\n");
        break;
      }
      case Action::kPrint: {
        OutputSink out;
        Checked(be_.Read(out), m, "");
        break;
      }
      case Action::kExtract: Extract(m, be_); break;
    }
  }

  void MakeDirectoryMember(const Member& m) {
    SafePath path = MakeSafePath(m.name, false);
    if (path.empty) return;  // "./": the target itself
    path.dirs.push_back(path.name);
    if (shortNames_) ToShortNames(path);
    if (path.unsafe) {
      Say("  Skipping: " + Shown(m.name) + "  (unsafe name)\r\n");
      Note(Outcome::kSkipped);
    } else {
      switch (MakeDirectories(prefix_, path)) {
        case Placed::kWritten: break;
        case Placed::kWriteFailed:
          // Nothing stands there: the host refused the directory.
          Say("  Skipping: " + Shown(m.name) + "  (cannot create the directory)\r\n");
          Note(Outcome::kWriteFailed);
          break;
        default:
          Say("  Skipping: " + Shown(m.name) + "  (a link or file stands there)\r\n");
          Note(Outcome::kSkipped);
          break;
      }
    }
  }

  void Extract(const Member& m, Backend& source) {
    SafePath path = MakeSafePath(rq_.outputName.empty() ? m.name : rq_.outputName, !rq_.withPaths);
    if (path.unsafe) {
      Say("  Skipping: " + Shown(m.name) + "  (unsafe name)\r\n");
      Note(Outcome::kSkipped);
      return;
    }
    if (shortNames_) ToShortNames(path);
    std::string name = JoinedName(prefix_, path);
    // The archive being read is never written over by a member of its name
    // (extracted beside it): the archive would be gone, and /D would then
    // delete the member in its place.
    if (dos::SameFile(name.c_str(), archive_.c_str())) {
      Say("  Skipping: " + dos::PrintableName(name) + "  (the archive itself)\r\n");
      Note(Outcome::kSkipped);
      return;
    }
    // Two members that come to one DOS name (names differing in case only,
    // characters a DOS name cannot hold made "_", names cut to 8.3): the
    // later one is not written over the earlier, and the run says so. The
    // same stored name again (an updated copy in a tar) replaces as usual.
    std::string key = dos::Cp437UpperText(name);
    auto taken = taken_.find(key);
    if (taken != taken_.end() && taken->second != m.name) {
      Say("  Skipping: " + Shown(m.name) + "  (same name as " + Shown(taken->second) + ")\r\n");
      Note(Outcome::kSkipped);
      return;
    }
    switch (PlaceMember(source, m, prefix_, path, rq_.existing)) {
      case Placed::kWritten:
        Say("  Extracting: " + dos::PrintableName(name) + "\r\n");
        written_[m.name] = name;
        taken_[key] = m.name;
        break;
      case Placed::kNotNewer: Say("  Not newer: " + dos::PrintableName(name) + "\r\n"); break;
      case Placed::kKeptExisting:
        Say("  Skipping: " + dos::PrintableName(name) + "  (exists)\r\n");
        Note(Outcome::kSkipped);
        break;
      case Placed::kReadOnly:
        Say("  Skipping: " + dos::PrintableName(name) + "  (read-only)\r\n");
        Note(Outcome::kSkipped);
        break;
      case Placed::kUnsafe:
        Say("  Skipping: " + dos::PrintableName(name) + "  (a link, file or directory stands there)\r\n");
        Note(Outcome::kSkipped);
        break;
      case Placed::kDamaged: Checked(Status::kDamaged, m, "  Extracting: "); break;
      case Placed::kNeedPassword: Checked(Status::kNeedPassword, m, "  Extracting: "); break;
      case Placed::kBadPassword: Checked(Status::kBadPassword, m, "  Extracting: "); break;
      case Placed::kUnsupported: Checked(Status::kUnsupported, m, "  Extracting: "); break;
      case Placed::kNoRoom: Checked(Status::kNoRoom, m, "  Extracting: "); break;
      case Placed::kMissingPart: Checked(Status::kMissingPart, m, "  Extracting: "); break;
      case Placed::kNoSpace:
        Say("  Extracting: " + name + "  not enough room on the disk for " + std::to_string(m.size - m.holes) +
            " bytes\r\n");
        Note(Outcome::kWriteFailed);
        break;
      case Placed::kWriteFailed:
        Say("  Extracting: " + dos::PrintableName(name) + "  cannot write the file\r\n");
        Note(Outcome::kWriteFailed);
        break;
    }
  }

  const Request& rq_;
  Backend& be_;
  const ArchiveKind& kind_;
  std::string archive_, prefix_;
  Listing listing_;
  Outcome worst_ = Outcome::kOk;
  bool shortNames_ = false;                     // the target drive has no long names
  std::map<std::string, std::string> written_;  // stored name -> DOS name written
  std::map<std::string, std::string> taken_;    // DOS name written, upper case -> stored name
  unsigned seen_ = 0, matched_ = 0, matchedDirs_ = 0, failures_ = 0;
};

}  // namespace

Outcome RunRequest(const Request& request, Backend& backend, const ArchiveKind& kind) {
  return Run(request, backend, kind).Go();
}

}  // namespace unpack
