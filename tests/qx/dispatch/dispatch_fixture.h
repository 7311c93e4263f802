// A fresh temporary tree as drive D: with D:\WORK as the current directory,
// fresh QX records and the fake launcher reset.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/current_dir.h"
#include "dos/names/drive_table.h"
#include "dos/names/drives.h"
#include "dos/session/process.h"
#include "qx/job.h"
#include "qx/launch/launcher.h"
#include "tests/qx/dispatch/fake_launcher.h"
#include "tests/support/host_names.h"
#include "tests/support/temp_tree.h"

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testsupport::MakeTempDir("qxdsp");
    ASSERT_FALSE(root_.empty());
    std::filesystem::create_directories(root_ + "/work");
    std::filesystem::create_directories(root_ + "/tools");
    setenv("DOSDRIVES", ("D=" + root_).c_str(), 1);
    dos::ReloadDriveTable();
    ASSERT_EQ(ChDir(ShortString("D:\\WORK")), 0);
    // "." first: the handler tables put their programs into the current
    // directory, which QX searches only where PATH names it.
    dos::SetEnv("PATH", ".;D:\\TOOLS");
    options = Options();
    job = Job();
    job.FileSpecs = "*.*";
    job.ArchiveName = "A.DAT";
    job.Password = "Secret";
    LastRunResult = 0;
    fakeLauncher.Reset();
  }
  void TearDown() override { testsupport::RemoveTree(root_); }

  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  void Write(const std::string& rel, const std::string& text = "x") const {
    std::filesystem::create_directories(std::filesystem::path(Host(rel)).parent_path());
    std::ofstream(Host(rel), std::ios::binary) << text;
  }
  // Host names are matched without regard to case, as DOS does.
  bool Exists(const std::string& rel) const { return !FoundNoCase(root_, rel).empty(); }

  std::string root_;
};

// Switch letters of the case tables (V P T N R U G Q) set the options of
// the same letter; 'm' marks the archive as multi-volume.
inline void SetSwitchLetters(const char* letters) {
  for (const char* p = letters; *p; ++p) {
    switch (*p) {
      case 'V': options.ViewContents = true; break;
      case 'P': options.PrintFiles = true; break;
      case 'T': options.TestArchive = true; break;
      case 'N': options.NoPaths = true; break;
      case 'R': options.Replace = true; break;
      case 'U': options.UpdateOnly = true; break;
      case 'G': options.PasswordGiven = true; break;
      case 'Q': options.Quiet = true; break;
      case 'm': job.IsMultiVolume = true; break;
    }
  }
}

// The first word names a program with "." only when it is started directly.
inline bool GoesThroughInterpreter(const std::string& line) {
  std::string first = line.substr(0, line.find(' '));
  return first.find('.') == std::string::npos;
}
