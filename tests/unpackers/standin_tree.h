// A temporary installation for end-to-end runs: bin/ holds qx and the
// interpreter, lib/quexor/ the stand-in with its names in lib/quexor/unpack/
// (laid out as `cmake --install` does), src/ the files archives are made
// from, work/ the current directory. The tree is drive D:. With KEEP_TREE
// set the tree stays after the test, for a look at what was written.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

struct RunResult {
  int exitCode = -1;
  std::string out;
};

class StandInTree : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  void Write(const std::string& rel, const std::string& bytes) const;
  // "" when missing; host names are matched without regard to case.
  std::string Read(const std::string& rel) const;
  bool Exists(const std::string& rel) const;
  // Every regular file below rel: relative name -> contents.
  std::map<std::string, std::string> FilesIn(const std::string& rel) const;
  // Sets the modification time of a host file (seconds since 1970).
  void SetTime(const std::string& rel, long seconds) const;

  // Runs qx in work/ with the words as its command line.
  RunResult Qx(const std::vector<std::string>& words, const std::map<std::string, std::string>& env = {}) const;
  // Runs the installed qx (INSTALLED_QX) the same way.
  RunResult RunInstalledQx(const std::vector<std::string>& words) const;
  // Runs a stand-in under one of its names (host name, e.g. "unzip") in
  // work/, its tail given as the host arguments.
  RunResult StandIn(const std::string& name, const std::vector<std::string>& words,
                    const std::map<std::string, std::string>& env = {}) const;
  // Runs a host program in the directory rel; stdout goes to the file
  // stdoutTo (relative, empty: discarded). True when it ended with 0.
  bool Tool(const std::vector<std::string>& argv, const std::string& rel = "src",
            const std::string& stdoutTo = "") const;

  // The sample tree in src/: a.txt, sub/Long Name.txt, sub/b.dat.
  static const std::map<std::string, std::string>& SampleFiles();
  void WriteSample() const;

  std::string root_;
};
