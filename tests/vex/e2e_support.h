// Shared pieces of the end-to-end tests: a temporary tree, archives made by
// the VEX writer, file checks.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_devex.h"
#include "tools/vexwriter/vexwriter.h"
#include "vex_fixture.h"

namespace vextest {

class DevexTree : public ::testing::Test {
 protected:
  // A case table calls SetUp and TearDown again: each tree is removed once.
  void SetUp() override {
    if (!tree_.empty()) RemoveTree(tree_);
    tree_ = MakeTempDir();
  }
  void TearDown() override {
    if (!tree_.empty()) RemoveTree(tree_);
    tree_.clear();
  }
  std::string Path(const std::string& name) const { return tree_ + "/" + name; }
  // Writes an archive into the tree (volumes beside it).
  void Build(const std::string& name, std::vector<vexwriter::Entry> entries,
             const vexwriter::ArchiveOptions& options = {});
  RunResult Run(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return RunDevex(tree_, args, options);
  }
  // Names relative to the tree, matched without regard to case.
  bool Exists(const std::string& name) const;
  std::string HostPath(const std::string& name) const;
  std::string Read(const std::string& name) const;
  void Put(const std::string& name, const std::string& content) const;
  std::string tree_;
};

vexwriter::Entry FileEntry(const std::string& name, const std::string& content, int method = 1);
// FileEntry encrypted with password.
vexwriter::Entry Secret(const std::string& name, const std::string& content, const std::string& password,
                        int method = 1);
std::string SampleText(std::size_t size, unsigned seed = 1);
// size pseudo-random lower-case letters, or bytes, from seed (little repetition).
std::string RandomLetters(std::size_t size, unsigned seed);
std::string RandomBytes(std::size_t size, unsigned seed);
// Occurrences of what in text (overlapping ones too).
int Count(const std::string& text, const std::string& what);

}  // namespace vextest
