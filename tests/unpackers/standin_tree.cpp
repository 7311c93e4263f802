#include "tests/unpackers/standin_tree.h"
#include "tests/support/temp_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>

#include "tests/support/host_names.h"
#include "tests/support/program_run.h"
#include "unpackers/personalities.h"

namespace fs = std::filesystem;

namespace {

// Runs argv[0] (a path, or a name along PATH with searchPath) with cwd, the
// standard output into outFile (none: the null device), standard error
// there too unless the program is a host one.
int Spawn(const std::vector<std::string>& argv, const std::string& cwd, const std::string& outFile,
          const std::map<std::string, std::string>& env, bool searchPath) {
  testsupport::ProgramRun run;
  run.program = argv[0];
  run.args.assign(argv.begin() + 1, argv.end());
  run.searchPath = searchPath;
  run.dir = cwd;
  for (const auto& [k, v] : env) run.set.push_back(k + "=" + v);
  run.out = outFile.empty() ? testsupport::ProgramRun::Out::kNull : testsupport::ProgramRun::Out::kFile;
  run.outputFile = outFile;
  if (!searchPath) run.err = testsupport::ProgramRun::Err::kWithOut;
  testsupport::ProgramEnd end = testsupport::Run(run);
  return end.exited ? end.code : -1;
}

}  // namespace

void StandInTree::SetUp() {
  root_ = testsupport::MakeTempDir("st");
  ASSERT_FALSE(root_.empty());
  for (const char* d : {"bin", "lib/quexor/unpack", "src", "work"}) fs::create_directories(Host(d));
  fs::copy_file(QX_BIN, Host("bin/qx"));
  fs::copy_file(DOSSHELL_BIN, Host("bin/dosshell"));
  fs::copy_file(DEVEX_BIN, Host("bin/devex"));
  fs::copy_file(STANDIN_BIN, Host("lib/quexor/standin"));
  // One link per personality, in lower case, as the installation makes them.
  for (const unpack::Personality& p : unpack::Personalities())
    fs::create_symlink("../standin", Host("lib/quexor/unpack/" + unpack::LinkName(p)));
}

void StandInTree::TearDown() {
  if (getenv("KEEP_TREE")) return;
  testsupport::RemoveTree(root_);
}

void StandInTree::Write(const std::string& rel, const std::string& bytes) const {
  fs::create_directories(fs::path(Host(rel)).parent_path());
  std::ofstream(Host(rel), std::ios::binary) << bytes;
}

std::string StandInTree::Read(const std::string& rel) const {
  std::string found = FoundNoCase(root_, rel);
  if (found.empty()) return "";
  std::ifstream in(found, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool StandInTree::Exists(const std::string& rel) const { return !FoundNoCase(root_, rel).empty(); }

std::map<std::string, std::string> StandInTree::FilesIn(const std::string& rel) const {
  std::map<std::string, std::string> files;
  std::string base = FoundNoCase(root_, rel);
  if (base.empty()) return files;
  for (const auto& e : fs::recursive_directory_iterator(base)) {
    if (!e.is_regular_file() || e.is_symlink()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), base).string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

void StandInTree::SetTime(const std::string& rel, long seconds) const {
  struct utimbuf t {
    seconds, seconds
  };
  utime(FoundNoCase(root_, rel).c_str(), &t);
}

RunResult StandInTree::Qx(const std::vector<std::string>& words, const std::map<std::string, std::string>& env) const {
  std::map<std::string, std::string> all = {{"DOSDRIVES", "D=" + root_}, {"PATH", "/usr/bin:/bin"}};
  for (const auto& [k, v] : env) all[k] = v;
  std::vector<std::string> argv{Host("bin/qx")};
  argv.insert(argv.end(), words.begin(), words.end());
  RunResult r;
  r.exitCode = Spawn(argv, Host("work"), Host("run.out"), all, false);
  r.out = Read("run.out");
  return r;
}

RunResult StandInTree::RunInstalledQx(const std::vector<std::string>& words) const {
  std::vector<std::string> argv{INSTALLED_QX};
  argv.insert(argv.end(), words.begin(), words.end());
  RunResult r;
  r.exitCode =
      Spawn(argv, Host("work"), Host("run.out"), {{"DOSDRIVES", "D=" + root_}, {"PATH", "/usr/bin:/bin"}}, false);
  r.out = Read("run.out");
  return r;
}

RunResult StandInTree::StandIn(const std::string& name, const std::vector<std::string>& words,
                               const std::map<std::string, std::string>& env) const {
  std::vector<std::string> argv{Host("lib/quexor/unpack/" + name)};
  argv.insert(argv.end(), words.begin(), words.end());
  std::map<std::string, std::string> all = {{"DOSDRIVES", "D=" + root_}};
  for (const auto& [k, v] : env) all[k] = v;
  RunResult r;
  r.exitCode = Spawn(argv, Host("work"), Host("run.out"), all, false);
  r.out = Read("run.out");
  return r;
}

bool StandInTree::Tool(const std::vector<std::string>& argv, const std::string& rel,
                       const std::string& stdoutTo) const {
  return Spawn(argv, Host(rel), stdoutTo.empty() ? "" : Host(stdoutTo), {}, true) == 0;
}

const std::map<std::string, std::string>& StandInTree::SampleFiles() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> f;
    f["a.txt"] = "hello from a\r\n";
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "line " + std::to_string(i * 7919 % 10007) + " of the long one\n";
    f["sub/Long Name.txt"] = text;
    std::string bytes;
    for (int i = 0; i < 9000; ++i) bytes += static_cast<char>((i * 37 + i / 256) & 0xFF);
    f["sub/b.dat"] = bytes;
    return f;
  }();
  return files;
}

void StandInTree::WriteSample() const {
  for (const auto& [name, bytes] : SampleFiles()) Write("src/" + name, bytes);
  // Old enough that a fresh copy in the target counts as newer.
  for (const auto& [name, bytes] : SampleFiles()) SetTime("src/" + name, 946728000);  // 2000-01-01
}
