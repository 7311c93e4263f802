// A fresh temporary host directory mapped as drive D:, made the current
// drive at its root, for tests of the file and directory operations.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/names/drive_table.h"
#include "dos/names/drives.h"
#include "tests/support/temp_tree.h"

class DosDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testsupport::MakeTempDir("qc");
    ASSERT_FALSE(root_.empty());
    std::filesystem::create_directory(root_ + "/e");
    const std::string spec = "D=" + root_ + ";E=" + root_ + "/e";
    setenv("DOSDRIVES", spec.c_str(), 1);
    dos::ReloadDriveTable();
    ASSERT_EQ(dos::SetCurrentDrive(3), 0);
    ASSERT_EQ(dos::ChangeDir("D:\\"), 0);
  }
  void TearDown() override { testsupport::RemoveTree(root_); }

  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  void Write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(Host(rel)).parent_path());
    std::ofstream(Host(rel), std::ios::binary) << text;
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(Host(rel)); }
  void MakeDir(const std::string& rel) const { std::filesystem::create_directories(Host(rel)); }
  void MakeReadOnly(const std::string& rel) const { chmod(Host(rel).c_str(), 0444); }

  std::string root_;
};
