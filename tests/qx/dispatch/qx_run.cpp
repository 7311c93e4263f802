#include "tests/qx/dispatch/qx_run.h"
#include "tests/support/temp_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/host_names.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

void QxRun::SetUp() {
  root_ = testsupport::MakeTempDir("qx");
  ASSERT_FALSE(root_.empty());
  for (const char* d : {"bin", "tools", "work"}) fs::create_directories(Host(d));
  fs::copy_file(QX_BIN, Host("bin/qx"));
  fs::copy_file(DOSSHELL_BIN, Host("bin/dosshell"));
}

void QxRun::TearDown() { testsupport::RemoveTree(root_); }

void QxRun::Write(const std::string& rel, const std::string& bytes) const {
  fs::create_directories(fs::path(Host(rel)).parent_path());
  std::ofstream(Host(rel), std::ios::binary) << bytes;
}

std::string QxRun::Read(const std::string& rel) const {
  std::ifstream in(Found(rel), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool QxRun::Exists(const std::string& rel) const { return !Found(rel).empty(); }

std::string QxRun::Found(const std::string& rel) const { return FoundNoCase(root_, rel); }

void QxRun::Tool(const std::string& name) const {
  fs::copy_file(RECORDER_BIN, Host("tools/" + name), fs::copy_options::overwrite_existing);
  chmod(Host("tools/" + name).c_str(), 0755);
}

void QxRun::Config(const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  Write("bin/QX.CFG", text);
}

QxResult QxRun::Qx(const std::vector<std::string>& words, const std::map<std::string, std::string>& env,
                   const std::string& extraPath) const {
  testsupport::ProgramRun run;
  run.program = Host("bin/qx");
  run.args = words;
  run.dir = Host("work");
  run.outputFile = Host("qx.out");
  run.set = {"DOSDRIVES=D=" + root_, "PATH=" + Host("tools") + (extraPath.empty() ? "" : ":" + extraPath),
             "RECORDER_LOG=" + Host("log")};
  for (const auto& [k, v] : env) run.set.push_back(k + "=" + v);
  run.unset = {"DOSTAIL", "COMSPEC", "DOSPRN"};
  testsupport::ProgramEnd end = testsupport::Run(run);
  return {end.exited ? end.code : -1, end.out};
}

std::vector<ToolRecord> QxRun::Log() const {
  std::vector<ToolRecord> records;
  std::istringstream in(Read("log"));
  std::string line;
  ToolRecord current;
  while (std::getline(in, line)) {
    std::size_t blank = line.find(' ');
    std::string key = line.substr(0, blank);
    std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (key == "run") current = ToolRecord{value, "", {}, "", ""};
    else if (key == "tail") current.tail = value;
    else if (key == "arg") current.args.push_back(value);
    else if (key == "cwd") current.cwd = value;
    else if (key == "parent") current.parent = value;
    else if (key == "end") records.push_back(current);
  }
  return records;
}

bool HostProgram(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
    if (access((std::string(dir) + name).c_str(), X_OK) == 0) return true;
  return false;
}
