#include "unpackers/backends/arj_backend.h"

#include "dos/host_tool.h"
#include "unpackers/backends/arj_headers.h"
#include "unpackers/engine/member_path.h"

namespace unpack {

namespace {

class ArjBackend : public Backend {
 public:
  Status Open(const std::string& dosArchive, const std::string& password) override {
    archive_ = ArjArchive();
    next_ = 0;
    ran_ = false;
    dosArchive_ = dosArchive;
    password_ = password;
    bool cannotOpen = false;
    if (!ReadArjArchive(dosArchive, archive_, cannotOpen)) {
      error_ = cannotOpen ? "cannot open" : "no ARJ main header";
      return cannotOpen ? Status::kCannotOpen : Status::kNotArchive;
    }
    return Status::kOk;
  }

  Status Next(Member& m) override {
    if (next_ < archive_.members.size()) {
      current_ = &archive_.members[next_++];
      m = current_->header;
      return Status::kOk;
    }
    current_ = nullptr;
    if (archive_.damaged) {
      error_ = archive_.error;
      return Status::kDamaged;
    }
    return Status::kEnd;
  }

  void AllowPasswordQuestions(PasswordQuestion ask) override { ask_ = ask; }

  Status Read(DataSink& sink) override {
    if (!current_) return Status::kDamaged;
    if (!ran_) AskForPassword();
    if (current_->garbled && password_.empty()) return Status::kNeedPassword;
    if (current_->incomplete) {
      error_ = "the rest is in a volume that is missing";
      return Status::kDamaged;
    }
    if (!ran_) Decode();
    if (!decoded_) return Status::kUnsupported;
    Status s = CopyChecked(dir_.Entry(current_->header.name), current_->header.size, current_->pieces,
                           Check::kCrc32, sink);
    if (s == Status::kDamaged) {
      error_ = "bad CRC";
      if (current_->garbled) return Status::kBadPassword;
    }
    return s;
  }

  std::string ErrorText() const override { return error_; }

 private:
  // Without a password on the line, the user is asked once (on a terminal
  // only) before the data is decoded, when any member is encrypted.
  void AskForPassword() {
    if (!ask_ || !password_.empty()) return;
    for (const ArjMember& m : archive_.members)
      if (m.garbled) {
        std::string answer;
        if (ask_(dosArchive_, answer)) password_ = answer;
        return;
      }
  }

  // Runs the host's arj once over the whole archive: every member with its
  // path into the private directory. -y answers every question (the next
  // volume included), its standard input is the null device, so it never
  // waits. Without a password garbled members are skipped by arj itself.
  void Decode() {
    ran_ = true;
    decoded_ = false;
    std::string tool = dos::FindHostTool("arj");
    if (tool.empty()) {
      error_ = "the host has no arj program";
      return;
    }
    if (!dir_.Make()) {
      error_ = "cannot make a temporary directory";
      return;
    }
    std::vector<dos::ToolArg> args = {{"x"}, {"-y"}};
    if (archive_.multiVolume) args.push_back({"-v"});
    if (!password_.empty()) args.push_back({"-g" + password_});
    args.push_back({"--"});
    args.push_back({dosArchive_, true});
    args.push_back({dir_.Name() + "\\", true});
    // Should any stored name try to leave the directory, arj gets only the
    // names that stay inside it (the engine skips the others).
    bool allSafe = true;
    for (const ArjMember& m : archive_.members)
      if (Unsafe(m.header.name)) allSafe = false;
    if (!allSafe)
      for (const ArjMember& m : archive_.members)
        if (!Unsafe(m.header.name) && !m.header.isDir) args.push_back({m.header.name});
    std::uint16_t term = 0;
    if (dos::RunHostTool(tool, args, dir_.Name(), "", term)) {
      error_ = "cannot start arj";
      return;
    }
    decoded_ = true;  // arj's exit code is not needed: every file is checked
  }

  static bool Unsafe(const std::string& stored) {
    SafePath p = MakeSafePath(stored, false);
    return p.unsafe || p.trimmed || stored.find_first_of("*?") != std::string::npos;
  }

  ArjArchive archive_;
  std::size_t next_ = 0;
  const ArjMember* current_ = nullptr;
  std::string dosArchive_, password_, error_;
  PrivateDir dir_;
  PasswordQuestion ask_ = nullptr;
  bool ran_ = false, decoded_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeArjBackend() { return std::make_unique<ArjBackend>(); }

}  // namespace unpack
