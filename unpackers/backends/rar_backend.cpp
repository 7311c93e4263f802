#include "unpackers/backends/rar_backend.h"

#include "dos/exec/host_tool.h"
#include "unpackers/backends/dos_stream.h"
#include "unpackers/backends/libarchive_backend.h"
#include "unpackers/backends/rar_start.h"
#include "unpackers/backends/tool_output.h"

namespace unpack {

namespace {

// Passes bytes on and counts them: a read that failed before any byte
// reached the sink can still be done another way.
class CountingSink : public DataSink {
 public:
  explicit CountingSink(DataSink& to) : to_(to) {}
  bool Put(const void* data, std::size_t size) override {
    count += size;
    return to_.Put(data, size);
  }
  std::uint64_t count = 0;

 private:
  DataSink& to_;
};

class RarBackend : public Backend {
 public:
  RarBackend() : library_(MakeLibarchiveBackend(LibFormat::kRar)) {}

  void AllowPasswordQuestions(PasswordQuestion ask) override {
    ask_ = ask;
    library_->AllowPasswordQuestions(ask);
  }

  Status Open(const std::string& dosArchive, const std::string& password) override {
    dosArchive_ = dosArchive;
    password_ = password;
    ran_ = decoded_ = asked_ = false;
    dir_.Remove();
    DosStream file;
    solid_ = file.Open(dosArchive) == 0 && FindRarStart(file).solid;
    return library_->Open(dosArchive, password);
  }

  Status Next(Member& m) override {
    Status s = library_->Next(m);
    if (s == Status::kOk) current_ = m;
    fromProgram_ = false;
    return s;
  }

  Status Read(DataSink& sink) override {
    fromProgram_ = true;
    if (current_.encrypted) return FromProgram(sink);
    // Data of a solid archive goes to unrar at once when it is there: the
    // members depend on each other, which libarchive does not always follow.
    if (solid_ && current_.method != "Stored" && !dos::FindHostTool("unrar").empty()) return FromProgram(sink);
    fromProgram_ = false;
    CountingSink counted(sink);
    Status s = library_->Read(counted);
    if (s == Status::kOk || s == Status::kSinkFailed || counted.count > 0) return s;
    if (s != Status::kUnsupported && !solid_) return s;
    fromProgram_ = true;
    return FromProgram(sink);
  }

  std::string ErrorText() const override { return fromProgram_ ? error_ : library_->ErrorText(); }

 private:
  Status FromProgram(DataSink& sink) {
    if (current_.encrypted && password_.empty()) {
      std::string answer;
      if (!asked_ && ask_ && ask_(dosArchive_, answer)) password_ = answer;
      asked_ = true;
      if (password_.empty()) return Status::kNeedPassword;
    }
    std::string tool = dos::FindHostTool("unrar");
    if (tool.empty()) {
      error_ = "needs the unrar program, Debian's non-free package unrar";
      return Status::kUnsupported;
    }
    if (!current_.hasCrc) {
      error_ = "no CRC to check unrar's output against";
      return Status::kUnsupported;
    }
    if (!ran_) {
      ran_ = true;
      decoded_ = Decode(tool);
    }
    if (!decoded_) return Status::kUnsupported;
    Status s =
        CopyChecked(dir_.Entry(current_.name), current_.size, {{0, current_.size, current_.crc}}, Check::kCrc32, sink);
    if (s == Status::kDamaged) {
      error_ = "bad CRC";
      if (current_.encrypted) return Status::kBadPassword;
    }
    return s;
  }

  // Runs unrar once over the whole archive: every member with its path into
  // the private directory, -y for every question, -p- so that it never asks
  // for a password; its standard input is the null device. With a password,
  // -p alone: unrar asks for it on its terminal, which is a pseudo-terminal
  // of ours that types it, so it is never on unrar's command line.
  bool Decode(const std::string& tool) {
    if (!dir_.Make()) {
      error_ = "cannot make a temporary directory";
      return false;
    }
    std::vector<dos::ToolArg> args = {{"x"}, {"-y"}, {"-o+"}, {password_.empty() ? "-p-" : "-p"}};
    args.push_back({"--"});
    args.push_back({dosArchive_, true});
    args.push_back({dir_.Name() + "\\", true});
    dos::HostToolInput input;
    input.terminalAnswer = password_;
    std::uint16_t term = 0;
    if (dos::RunHostTool(tool, args, dir_.Name(), "", term, input)) {
      error_ = "cannot start unrar";
      return false;
    }
    return true;  // its exit code is not needed: every file is checked
  }

  std::unique_ptr<Backend> library_;
  Member current_;
  std::string dosArchive_, password_, error_;
  PasswordQuestion ask_ = nullptr;
  PrivateDir dir_;
  bool solid_ = false, ran_ = false, decoded_ = false, asked_ = false, fromProgram_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeRarBackend() { return std::make_unique<RarBackend>(); }

}  // namespace unpack
