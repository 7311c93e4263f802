// The built qx swapping itself out: the hidden swap file in the TEMP
// directory, output redirected by the swapper, the batch-file scanner that
// always goes through the swapper, and the child's result as QX's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/qx/dispatch/qx_run.h"

namespace {

const std::string kZip = std::string("PK\x03\x04", 4) + std::string(40, '\0');

// What the DOS-layer child saw: its tail and the entries of the swap
// directory (name, attribute).
struct Watch {
  std::string tail;
  std::vector<std::pair<std::string, int>> entries;
};

class SwapE2e : public QxRun {
 protected:
  void SetUp() override {
    QxRun::SetUp();
    std::filesystem::create_directories(Host("tmp"));
    Write("work/A.ZIP", kZip);
  }
  // The watching child in tools/ under a host name (a valid 8.3 name, so
  // that DOS sees it as NAME.EXE and not under an alias).
  void Watcher(const std::string& name) const {
    std::filesystem::copy_file(SWAPWATCH_BIN, Host("tools/" + name), std::filesystem::copy_options::overwrite_existing);
    chmod(Host("tools/" + name).c_str(), 0755);
  }
  std::map<std::string, std::string> Env(const std::string& machine) const {
    return {
        {"TEMP", "D:\\TMP"}, {"SWAPWATCH_DIR", "D:\\TMP"}, {"SWAPWATCH_LOG", Host("watch")}, {"DOSMACHINE", machine}};
  }
  std::vector<Watch> Watches() const {
    std::vector<Watch> all;
    std::istringstream in(Read("watch"));
    std::string line;
    Watch current;
    while (std::getline(in, line)) {
      if (line.rfind("tail ", 0) == 0) {
        current = Watch{line.substr(5), {}};
      } else if (line.rfind("entry ", 0) == 0) {
        std::istringstream words(line.substr(6));
        std::string name, attr;
        words >> name >> attr;
        current.entries.emplace_back(name, std::stoi(attr, nullptr, 16));
      } else if (line == "end") {
        all.push_back(current);
      }
    }
    std::remove(Host("watch").c_str());
    return all;
  }
  int HostFilesIn(const std::string& rel) const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Host(rel))) ++n;
    return n;
  }
};

TEST_F(SwapE2e, SwapFileIsHiddenInTempWhileTheChildRunsAndGoneAfter) {
  Watcher("unzip");
  struct Case {
    const char* machine;
    bool swap;
    std::size_t files;  // swap files seen by the child
  } cases[] = {
      {"xms=0", true, 1},   // neither EMS nor XMS: QX goes to a file
      {"", true, 0},        // XMS of the default machine: no file
      {"xms=0", false, 0},  // without /X nothing is swapped
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"A.ZIP"};
    if (c.swap) words.push_back("/X");
    QxResult r = Qx(words, Env(c.machine));
    EXPECT_EQ(r.exitCode, 0) << c.machine << r.out;
    std::vector<Watch> seen = Watches();
    ASSERT_EQ(seen.size(), 1u) << c.machine;
    ASSERT_EQ(seen[0].entries.size(), c.files) << c.machine << " " << c.swap;
    for (const auto& [name, attr] : seen[0].entries) EXPECT_TRUE(attr & 0x02) << name << " is not hidden";
    EXPECT_EQ(HostFilesIn("tmp"), 0) << c.machine;
  }
}

TEST_F(SwapE2e, QuietLineReachesNulWithoutTheArgument) {
  Tool("unzip");
  // A recording interpreter shows what the swapper hands to COMSPEC: the
  // line without " >NUL", its output already on NUL.
  Tool("shellrec");
  std::map<std::string, std::string> env{{"COMSPEC", "D:\\TOOLS\\SHELLREC.EXE"}};
  QxResult swapped = Qx({"A.ZIP", "/Q", "/X"}, env);
  EXPECT_EQ(swapped.exitCode, 0) << swapped.out;
  EXPECT_EQ(swapped.out.find("recorder shellrec output"), std::string::npos) << swapped.out;
  QxResult plain = Qx({"A.ZIP", "/Q"}, env);
  EXPECT_EQ(plain.exitCode, 0) << plain.out;
  std::vector<ToolRecord> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].program, "shellrec");
  EXPECT_EQ(log[0].tail.rfind("/C D:\\TOOLS\\UNZIP ", 0), 0u) << log[0].tail;
  EXPECT_EQ(log[0].tail.find('>'), std::string::npos) << log[0].tail;
  // Started plainly, the interpreter gets the redirection to carry out.
  EXPECT_NE(log[1].tail.find(">NUL"), std::string::npos) << log[1].tail;

  // With the real interpreter the unpacker runs with its output on NUL.
  std::remove(Host("log").c_str());
  QxResult real = Qx({"A.ZIP", "/Q", "/X"});
  EXPECT_EQ(real.exitCode, 0) << real.out;
  EXPECT_EQ(real.out.find("recorder unzip output"), std::string::npos) << real.out;
  log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].program, "unzip");
  EXPECT_EQ(log[0].parent, "dosshell");
  for (const std::string& arg : log[0].args) EXPECT_EQ(arg.find('>'), std::string::npos) << arg;
}

TEST_F(SwapE2e, BatchScannerRunsThroughTheSwapperWithoutX) {
  Tool("unzip");
  Watcher("swapseen");
  Write("tools/SCANVIR.BAT", "@ECHO OFF\r\nD:\\TOOLS\\SWAPSEEN %1\r\n");
  // Started plainly a batch file cannot run at all; through the swapper the
  // interpreter runs it while QX's swap file lies in TEMP.
  QxResult r = Qx({"A.ZIP", "D:\\OUT\\", "/S"}, Env("xms=0"));
  EXPECT_EQ(r.exitCode, 252) << r.out;
  std::vector<Watch> seen = Watches();
  ASSERT_EQ(seen.size(), 1u) << r.out;
  EXPECT_NE(seen[0].tail.find("D:\\OUT\\*.*"), std::string::npos) << seen[0].tail;
  ASSERT_EQ(seen[0].entries.size(), 1u);
  EXPECT_TRUE(seen[0].entries[0].second & 0x02);
  EXPECT_EQ(HostFilesIn("tmp"), 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].program, "unzip");
  EXPECT_EQ(Log()[0].parent, "qx");  // the unpacker itself was not swapped
}

TEST_F(SwapE2e, QxEndsWithTheResultOfTheSwappedChild) {
  Tool("unzip");
  struct Case {
    std::vector<std::string> words;
    const char* machine;
  } cases[] = {
      {{"A.ZIP", "/X"}, ""},             // started directly, XMS
      {{"A.ZIP", "/X"}, "xms=0"},        // started directly, swap file
      {{"A.ZIP", "/Q", "/X"}, "xms=0"},  // through the interpreter
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> env = Env(c.machine);
    env["RECORDER_EXIT"] = "3";
    QxResult r = Qx(c.words, env);
    EXPECT_EQ(r.exitCode, 3) << c.words.size() << c.machine;
    EXPECT_NE(r.out.find("Error 3 occured!\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(HostFilesIn("tmp"), 0);
  }
  EXPECT_EQ(Log().size(), 3u);
}

}  // namespace
