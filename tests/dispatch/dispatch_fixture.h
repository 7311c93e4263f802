// A fresh temporary tree as drive D: with D:\WORK as the current directory,
// fresh QX records and the fake launcher reset.
#pragma once
#include <gtest/gtest.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/current_dir.h"
#include "dos/drive_table.h"
#include "dos/drives.h"
#include "dos/process.h"
#include "frontend/job.h"
#include "frontend/launcher.h"
#include "tests/dispatch/fake_launcher.h"

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qxdspXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/work");
    std::filesystem::create_directories(root_ + "/tools");
    setenv("DOSDRIVES", ("D=" + root_).c_str(), 1);
    dos::ReloadDriveTable();
    ASSERT_EQ(ChDir(ShortString("D:\\WORK")), 0);
    dos::SetEnv("PATH", "D:\\TOOLS");
    options = Options();
    job = Job();
    job.FileSpecs = "*.*";
    job.ArchiveName = "A.DAT";
    job.Password = "Secret";
    LastRunResult = 0;
    fakeLauncher.Reset();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  void Write(const std::string& rel, const std::string& text = "x") const {
    std::filesystem::create_directories(std::filesystem::path(Host(rel)).parent_path());
    std::ofstream(Host(rel), std::ios::binary) << text;
  }
  // Host names are matched without regard to case, as DOS does.
  bool Exists(const std::string& rel) const {
    std::filesystem::path at(root_);
    std::size_t start = 0;
    while (start < rel.size()) {
      std::size_t end = rel.find('/', start);
      if (end == std::string::npos) end = rel.size();
      std::string part = rel.substr(start, end - start);
      bool found = false;
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(at, ec)) {
        if (strcasecmp(entry.path().filename().c_str(), part.c_str()) == 0) {
          at = entry.path();
          found = true;
          break;
        }
      }
      if (!found) return false;
      start = end + 1;
    }
    return true;
  }

  std::string root_;
};
