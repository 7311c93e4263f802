#include "unpackers/backends/arj_backend.h"

#include "dos/host_tool.h"
#include "unpackers/backends/arj_headers.h"
#include "unpackers/backends/run_once_backend.h"
#include "unpackers/engine/member_path.h"

namespace unpack {

namespace {

class ArjBackend : public RunOnceBackend<ArjArchive> {
 public:
  ArjBackend() : RunOnceBackend(ReadArjArchive, "no ARJ main header") {}

 private:
  bool Encrypted(const ArjMember& m) const override { return m.garbled; }

  Status CopyOut(const ArjMember& m, DataSink& sink) override {
    return CopyChecked(dir_.Entry(m.header.name), m.header.size, m.pieces, Check::kCrc32, sink);
  }

  // Runs the host's arj once over the whole archive: every member with its
  // path into the private directory. -y answers every question (the next
  // volume included), its standard input is the null device, so it never
  // waits. Without a password garbled members are skipped by arj itself.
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
      return false;
    }
    return true;  // arj's exit code is not needed: every file is checked
  }

  static bool Unsafe(const std::string& stored) {
    SafePath p = MakeSafePath(stored, false);
    return p.unsafe || p.trimmed || stored.find_first_of("*?") != std::string::npos;
  }
};

}  // namespace

std::unique_ptr<Backend> MakeArjBackend() { return std::make_unique<ArjBackend>(); }

}  // namespace unpack
