// A temporary host directory mapped as drive D: for the duration of a test.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "dos/types.h"

using dos::u16;
using dos::u32;
using dos::u8;

namespace testsupport {

// A fresh directory /tmp/<prefix>XXXXXX ("" when none could be made).
std::string MakeTempDir(const std::string& prefix);
// Removes a test tree with all it holds: write permission given back to
// what a test took it from, links removed themselves and never followed.
void RemoveTree(const std::string& root);

}  // namespace testsupport

// A temporary directory removed with the object (unless kept).
class TempTree {
 public:
  // prefix: start of the directory's name under /tmp ("d" gives a valid
  // 8.3 name, whose DOS name does not depend on other entries of /tmp).
  explicit TempTree(const std::string& prefix = "dostest");
  ~TempTree();
  const std::string& root() const { return root_; }
  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  void WriteFile(const std::string& rel, const std::string& content = "x", int mode = 0644) const;
  void MakeDir(const std::string& rel) const;
  bool Exists(const std::string& rel) const;
  std::string Read(const std::string& rel) const;
  // Left in place for a look afterwards.
  void Keep() { keep_ = true; }

 private:
  std::string root_;
  bool keep_ = false;
};

// Maps D: (and E: without long names) to fresh trees and makes D:\ current.
class DriveTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TempTree d_, e_;
};

// True when the file system under dir keeps user extended attributes.
bool UserXattrsSupported(const std::string& dir);
