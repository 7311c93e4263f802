#include "unpackers/backends/vex_backend.h"

#include "dos/exec.h"
#include "dos/files.h"
#include "dos/process.h"
#include "unpackers/backends/run_once_backend.h"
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

class VexBackend : public RunOnceBackend<VexArchive> {
 public:
  VexBackend() : RunOnceBackend(ReadVexArchive, "no VEX main header") {}

 private:
  bool Encrypted(const VexMember& m) const override { return m.header.encrypted; }

  // DEVEX wrote the member under OUT by its stored name made safe.
  Status CopyOut(const VexMember& m, DataSink& sink) override {
    SafePath path = MakeSafePath(m.header.name, false);
    std::string stored;
    for (const std::string& d : path.dirs) stored += d + "/";
    stored += path.name;
    std::vector<Piece> pieces = {{0, m.header.size, m.crc}};
    return CopyChecked(dir_.Entry("OUT/" + stored), m.header.size, pieces, Check::kCrc32, sink);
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

  bool Decode() override {
    std::string devex = DevexProgram();
    if (devex.empty()) {
      error_ = "DEVEX is not installed beside the stand-in";
      return false;
    }
    if (!dir_.Make()) {
      error_ = "cannot make a temporary directory";
      return false;
    }
    // The answers are DEVEX's standard input, and DOSKEYS=- makes it take its
    // keys from there also when there is a terminal; after them it reads the
    // end of the file, which cancels any question not foreseen: it never waits.
    std::string keysFile = dir_.Entry("KEYS.TXT");
    std::uint16_t keys, nul;
    if (dos::CreateFile(keysFile.c_str(), 0, keys)) return false;
    std::string answers = Answers();
    std::uint16_t done;
    dos::WriteFile(keys, answers.data(), static_cast<std::uint16_t>(answers.size()), done);
    dos::CloseFile(keys);
    if (dos::OpenFile(keysFile.c_str(), dos::kOpenRead, keys)) return false;
    if (dos::OpenFile("NUL", dos::kOpenReadWrite, nul)) {
      dos::CloseFile(keys);
      return false;
    }
    bool decoded = false;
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
        decoded = true;  // DEVEX's exit code is not needed: every file is checked
      } else {
        error_ = "cannot start DEVEX";
      }
    }
    dos::CloseFile(keys);
    dos::CloseFile(nul);
    return decoded;
  }
};

}  // namespace

std::unique_ptr<Backend> MakeVexBackend() { return std::make_unique<VexBackend>(); }

}  // namespace unpack
