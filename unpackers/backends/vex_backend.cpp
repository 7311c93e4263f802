#include "unpackers/backends/vex_backend.h"

#include "dos/exec.h"
#include "dos/files.h"
#include "dos/process.h"
#include "unpackers/backends/tool_output.h"
#include "unpackers/backends/vex_headers.h"
#include "unpackers/engine/member_path.h"

namespace unpack {

namespace {

// DEVEX beside the stand-in: <prefix>\BIN\DEVEX.EXE for <prefix>\LIB\QUEXOR\STANDIN.
// (Also when started by the name of its link in <prefix>\LIB\QUEXOR\UNPACK.)
std::string DevexProgram() {
  std::string dir = dos::ProgramPath();
  for (int up = 1; up <= 4; ++up) {
    std::size_t cut = dir.find_last_of('\\');
    if (cut == std::string::npos) return "";
    dir.resize(cut);
    std::string program = dir + "\\BIN\\DEVEX.EXE";
    std::uint8_t attr;
    if (up >= 3 && dos::GetAttributes(program.c_str(), attr) == 0) return program;
  }
  return "";
}

// Points a standard handle at another one for a while, and back.
class Redirect {
 public:
  Redirect(std::uint16_t to, std::uint16_t handle) : handle_(handle) {
    ok_ = dos::DupHandle(handle, saved_) == 0 && dos::ForceDupHandle(to, handle) == 0;
  }
  ~Redirect() {
    if (ok_) dos::ForceDupHandle(saved_, handle_);
    if (ok_) dos::CloseFile(saved_);
  }

 private:
  std::uint16_t handle_, saved_ = 0;
  bool ok_ = false;
};

class VexBackend : public Backend {
 public:
  Status Open(const std::string& dosArchive, const std::string& password) override {
    archive_ = VexArchive();
    next_ = 0;
    ran_ = false;
    dosArchive_ = dosArchive;
    password_ = password;
    bool cannotOpen = false;
    if (!ReadVexArchive(dosArchive, archive_, cannotOpen)) {
      error_ = cannotOpen ? "cannot open" : "no VEX main header";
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
    if (current_->header.encrypted && password_.empty()) return Status::kNeedPassword;
    if (current_->incomplete) {
      error_ = "the rest is in a volume that is missing";
      return Status::kDamaged;
    }
    if (!ran_) Decode();
    if (!decoded_) return Status::kUnsupported;
    SafePath path = MakeSafePath(current_->header.name, false);
    std::string stored;
    for (const std::string& d : path.dirs) stored += d + "/";
    stored += path.name;
    std::vector<Piece> pieces = {{0, current_->header.size, current_->crc}};
    Status s = CopyChecked(dir_.Entry("OUT/" + stored), current_->header.size, pieces, Check::kCrc32, sink);
    if (s == Status::kDamaged) {
      error_ = "bad CRC";
      if (current_->header.encrypted) return Status::kBadPassword;
    }
    return s;
  }

  std::string ErrorText() const override { return error_; }

 private:
  // Without a password on the line, the user is asked once (on a terminal
  // only) before the data is decoded, when any member is encrypted.
  void AskForPassword() {
    if (!ask_ || !password_.empty()) return;
    for (const VexMember& m : archive_.members)
      if (m.header.encrypted) {
        std::string answer;
        if (ask_(dosArchive_, answer)) password_ = answer;
        return;
      }
  }

  // The keys DEVEX will ask for, in the order it meets the files: the
  // password at the first encrypted file, "Always" (use it) at the second,
  // "Always" at the first change of volume. Without a password a stand-in
  // one goes through, so that DEVEX does not stop at an encrypted file and
  // the files after it are still decoded (the encrypted ones are never read).
  std::string Answers() const {
    const std::string password = password_.empty() ? std::string("-") : password_;
    std::string keys;
    unsigned encrypted = 0;
    bool volumeAnswered = false;
    for (const VexMember& m : archive_.members) {
      if (m.header.encrypted && !m.header.isDir) {
        ++encrypted;
        if (encrypted == 1) keys += password + "\r";
        if (encrypted == 2) keys += "A";
      }
      if (m.lastVolume > m.firstVolume && !volumeAnswered) {
        keys += "A";
        volumeAnswered = true;
      }
    }
    return keys;
  }

  void Decode() {
    ran_ = true;
    decoded_ = false;
    std::string devex = DevexProgram();
    if (devex.empty()) {
      error_ = "DEVEX is not installed beside the stand-in";
      return;
    }
    if (!dir_.Make()) {
      error_ = "cannot make a temporary directory";
      return;
    }
    // The answers are DEVEX's standard input, and DOSKEYS=- makes it take its
    // keys from there also when there is a terminal; after them it reads the
    // end of the file, which cancels any question not foreseen: it never waits.
    std::string keysFile = dir_.Entry("KEYS.TXT");
    std::uint16_t keys, nul;
    if (dos::CreateFile(keysFile.c_str(), 0, keys)) return;
    std::string answers = Answers();
    std::uint16_t done;
    dos::WriteFile(keys, answers.data(), static_cast<std::uint16_t>(answers.size()), done);
    dos::CloseFile(keys);
    if (dos::OpenFile(keysFile.c_str(), dos::kOpenRead, keys)) return;
    if (dos::OpenFile("NUL", dos::kOpenReadWrite, nul)) {
      dos::CloseFile(keys);
      return;
    }
    std::string out = dir_.Entry("OUT");
    if (dos::MakeDir(out.c_str()) == 0) {
      Redirect in(keys, 0), output(nul, 1), errors(nul, 2);
      std::string tail = " x " + dosArchive_ + " " + out;
      std::vector<std::string> env;
      for (const std::string& v : dos::EnvironmentVariables())
        if (v.rfind("DOSKEYS=", 0) != 0) env.push_back(v);
      env.push_back("DOSKEYS=-");
      std::vector<std::uint8_t> block = dos::BlockFromEntries(env);
      if (dos::ExecProgram(devex.c_str(), tail, &block) == 0) {
        dos::GetReturnCode();
        decoded_ = true;  // DEVEX's exit code is not needed: every file is checked
      } else {
        error_ = "cannot start DEVEX";
      }
    }
    dos::CloseFile(keys);
    dos::CloseFile(nul);
  }

  VexArchive archive_;
  std::size_t next_ = 0;
  const VexMember* current_ = nullptr;
  std::string dosArchive_, password_, error_;
  PrivateDir dir_;
  PasswordQuestion ask_ = nullptr;
  bool ran_ = false, decoded_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeVexBackend() { return std::make_unique<VexBackend>(); }

}  // namespace unpack
