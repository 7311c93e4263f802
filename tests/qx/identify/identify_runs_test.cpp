// qx /I end to end: one report per file in directory order, the exit code of
// the last file, /Q not silencing /I, and a pattern without matches.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dos/files/find.h"
#include "dos/names/drive_table.h"
#include "tests/support/program_run.h"

namespace {

struct RunResult {
  std::string out;
  int exitCode = -1;
};

class QxIdentify : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qxe2eXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    setenv("DOSDRIVES", ("D=" + dir_).c_str(), 1);
    dos::ReloadDriveTable();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& name, std::string content) {
    content.resize(64, 'U');
    std::ofstream(dir_ + "/" + name, std::ios::binary) << content;
  }

  RunResult Qx(const std::string& args) {
    std::string cmd = "DOSDRIVES='D=" + dir_ + "' '" QX_PATH "' " + args + " </dev/null";
    // Through the shell, as the words are written for it.
    testsupport::ProgramRun run;
    run.program = "/bin/sh";
    run.args = {"-c", cmd};
    run.inheritInput = true;
    run.out = testsupport::ProgramRun::Out::kPipe;
    testsupport::ProgramEnd end = testsupport::Run(run);
    RunResult r;
    r.out = end.out;
    r.exitCode = end.exited ? end.code : -1;
    return r;
  }

  // The names DOS search returns for D:\*.*, in its order.
  std::vector<std::string> DirectoryOrder() {
    std::vector<std::string> names;
    dos::FindData data;
    for (dos::u16 rc = dos::FindFirst("D:\\*.*", 0x2F, data); rc == 0; rc = dos::FindNext(data))
      names.push_back(data.name);
    return names;
  }

  std::string dir_;
};

std::string Line(const std::string& name, const std::string& type) {
  return "\r\nThe archive type of " + name + " is:  " + type + "\r\n";
}

}  // namespace

TEST_F(QxIdentify, ReportsEveryFileInDirectoryOrderAndEndsWithTheLastCode) {
  std::string arj = "\x60\xEA";
  arj.resize(10, '\0');
  arj[8] = 0x04;  // multi-volume
  Write("A.ZIP", "PK\x03\x04");
  Write("B.ARJ", arj);
  Write("C.BIN", "");
  Write("D.BZ2", "BZh9");
  Write("NOEXT", "MSCF");
  const std::map<std::string, std::pair<std::string, int>> expected = {
      {"A.ZIP", {"ZIP (2)", 2}},
      {"B.ARJ", {"ARJ  (multiple volume archive) (8)", 8}},
      {"C.BIN", {"unknown (0)", 0}},
      {"D.BZ2", {"BZip2 (100)", 100}},
      {"NOEXT", {"Microsoft CAB (79)", 79}},
  };
  std::vector<std::string> order = DirectoryOrder();
  ASSERT_EQ(order.size(), expected.size());
  std::string want;
  for (const std::string& name : order) {
    // A name without extension is reported with the dot QX appends.
    std::string shown = "D:\\" + name + (name.find('.') == std::string::npos ? "." : "");
    want += Line(shown, expected.at(name).first);
  }
  for (const char* quiet : {"", " /Q"}) {
    RunResult r = Qx(std::string("'D:\\*.*' /I") + quiet);
    EXPECT_EQ(r.out, want) << quiet;
    EXPECT_EQ(r.exitCode, expected.at(order.back()).second) << quiet;
  }
}

TEST_F(QxIdentify, PatternWithoutMatchesIsFileNotFound) {
  Write("A.ZIP", "PK\x03\x04");
  for (const char* args : {"'D:\\*.ZZZ' /I", "'D:\\*.ZZZ' /I /Q", "'D:\\*.ZZZ' /Q"}) {
    RunResult r = Qx(args);
    EXPECT_EQ(r.out, Line("D:\\*.ZZZ", "File not found (255)")) << args;
    EXPECT_EQ(r.exitCode, 255) << args;
  }
}
