// A temporary tree for whole-program runs: made from a mkdtemp pattern with
// its directories and the built programs copied in, removed in TearDown
// (write permissions given back first, for tests that take them away), and
// the helpers the runs use on files in it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

class TempTreeTest : public ::testing::Test {
 protected:
  // dirs relative to the root; programs as {built program, name below the root}.
  void MakeTree(const std::string& prefix, const std::vector<std::string>& dirs,
                const std::vector<std::pair<std::string, std::string>>& programs) {
    root_ = testsupport::MakeTempDir(prefix);
    ASSERT_FALSE(root_.empty());
    for (const std::string& d : dirs) std::filesystem::create_directories(root_ + "/" + d);
    for (const auto& [from, to] : programs) std::filesystem::copy_file(from, root_ + "/" + to);
  }
  void TearDown() override { testsupport::RemoveTree(root_); }
  // The bin/qx of the tree, drive D: its root, host PATH its tools, in work.
  ProgramResult Qx(const std::vector<std::string>& args) {
    return RunProgram(root_ + "/bin/qx", args, {{"DOSDRIVES", "D=" + root_}, {"PATH", root_ + "/tools"}},
                      root_ + "/work");
  }
  void Write(const std::string& rel, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(root_ + "/" + rel).parent_path());
    std::ofstream(root_ + "/" + rel, std::ios::binary) << bytes;
  }
  // A host program in tools/: a shell script, the test's own fake unpacker.
  void Tool(const std::string& name, const std::string& script) {
    Write("tools/" + name, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + script);
    chmod((root_ + "/tools/" + name).c_str(), 0755);
  }
  std::string Read(const std::string& rel) {
    std::ifstream in(root_ + "/" + rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& rel) {
    return std::filesystem::exists(std::filesystem::symlink_status(root_ + "/" + rel));
  }

  std::string root_;
};
