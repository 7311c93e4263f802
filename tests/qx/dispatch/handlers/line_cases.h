// One case of a handler command line and the test that runs it: the files
// present, the switches, the QX.CFG line, the target and the file
// specifications -> the exact line, the directory it runs in, the keys
// pre-loaded for it and whether it goes through the command interpreter.
// The family files (lines_*_test.cpp) each hold one table of these cases.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/qx/dispatch/dispatch_fixture.h"

struct LineCase {
  const char* name;
  int code;
  const char* switches;  // letters V P T N R U G Q; m = multiple volumes
  const char* files;     // present before the run, blank-separated: a bare name
                         // lies in the current directory D:\WORK, a name with a
                         // '/' below the root of D: ("tools/NAME" is on PATH,
                         // D:\TOOLS); a trailing '/' makes a directory
  const char* config;    // one QX.CFG line, "" for the built-in names
  const char* target;    // UnpackDir
  const char* specs;     // FileSpecs; nullptr = "*.*"
  const char* archive;   // nullptr = "A.DAT"
  const char* line;      // expected line; nullptr = nothing runs
  const char* dir;       // directory of the run; nullptr = D:\WORK
  const char* keys;      // keys pre-loaded for the run; nullptr = none
};

inline constexpr const char* kOut = "D:\\OUT\\";
inline constexpr const char* kOutDir = "D:\\OUT";

class HandlerLines : public DispatchTest, public ::testing::WithParamInterface<LineCase> {
 protected:
  void SetUp() override;
  void TearDown() override;
  void PlaceFiles(const std::string& files);
};

std::string CaseName(const ::testing::TestParamInfo<LineCase>& info);
