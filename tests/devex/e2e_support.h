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
std::string SampleText(std::size_t size, unsigned seed = 1);

}  // namespace vextest
