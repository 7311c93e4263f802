#include "unpackers/backends/arj_backend.h"

#include "dos/exec/host_tool.h"
#include "unpackers/backends/arj_copy.h"
#include "unpackers/backends/arj_headers.h"
#include "unpackers/backends/run_once_backend.h"

namespace unpack {

namespace {

// The longest password arj takes at its own question (-g?); a longer one
// would be cut there.
constexpr std::size_t kArjAsksAtMost = 79;

// How the password reaches arj, never on its command line where every
// local user could read it: typed at its question on standard input, or,
// too long for that, in its switch variable ARJ_SW (its environment is
// this user's alone), which splits at blanks. Only a long password with a
// blank has no other way than the command line.
void GivePassword(const std::string& password, std::vector<dos::ToolArg>& args, dos::HostToolInput& input) {
  if (password.empty()) return;
  bool oneLine = password.find_first_of("\r\n") == std::string::npos;
  if (oneLine && password.size() <= kArjAsksAtMost) {
    args.push_back({"-g?"});
    input.stdinText = password + "\n";
  } else if (password.find_first_of(" \t\r\n") == std::string::npos) {
    input.env.push_back("ARJ_SW=-g" + password);
  } else {
    args.push_back({"-g" + password});
  }
}

class ArjBackend : public RunOnceBackend<ArjArchive> {
 public:
  ArjBackend() : RunOnceBackend(ReadArjArchive, "no ARJ main header") {}

 private:
  bool Encrypted(const ArjMember& m) const override { return m.garbled; }

  Status CopyOut(const ArjMember& m, DataSink& sink) override {
    std::size_t number = static_cast<std::size_t>(&m - archive_.members.data());
    return CopyChecked(dir_.Entry(ArjCopyName(number)), m.header.size, m.pieces, Check::kCrc32, sink);
  }

  // Runs the host's arj once over a copy of the archive in which every
  // member is named by its number (arj_copy.h), so no stored name reaches
  // arj's command line or decides where it writes: everything is extracted
  // into the private directory, and the engine picks from there. -y answers
  // every question (the next volume included), its standard input holds at
  // most the password, so it never waits. Without a password garbled
  // members are skipped by arj itself.
  bool Decode() override {
    std::string tool = dos::FindHostTool("arj");
    if (tool.empty()) {
      error_ = "the host has no arj program";
      return false;
    }
    if (!dir_.Make()) {
      error_ = "cannot make a temporary directory";
      return false;
    }
    std::uint64_t need = ArjCopySize(archive_);
    for (const ArjMember& m : archive_.members) need += Blocks(m.header.size);
    std::string copy;
    bool full = !dir_.HasRoomFor(need);
    if (full || !WriteArjCopy(archive_, dir_.Name(), copy, full)) {
      error_ = full ? kNoRoomText : "cannot copy the archive into TMPDIR";
      failure_ = full ? Status::kNoRoom : Status::kDamaged;
      dir_.Remove();
      return false;
    }
    std::vector<dos::ToolArg> args = {{"x"}, {"-y"}};
    if (archive_.multiVolume) args.push_back({"-v"});
    dos::HostToolInput input;
    GivePassword(password_, args, input);
    args.push_back({"--"});
    args.push_back({copy, true});
    args.push_back({dir_.Name() + "\\", true});
    std::uint16_t term = 0;
    if (dos::RunHostTool(tool, args, dir_.Name(), "", term, input)) {
      error_ = "cannot start arj";
      return false;
    }
    return true;  // arj's exit code is not needed: every file is checked
  }
};

}  // namespace

std::unique_ptr<Backend> MakeArjBackend() { return std::make_unique<ArjBackend>(); }

}  // namespace unpack
