// End-to-end runs of the built qx in a temporary tree mapped as drive D:
// bin\ holds qx, its QX.CFG and the interpreter, tools\ the fake
// unpackers (copies of the recorder under the host names the handlers look
// for), work\ the archives and the current directory.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

struct ToolRecord {
  std::string program;
  std::string tail;
  std::vector<std::string> args;
  std::string cwd;
  std::string parent;  // "qx" when started directly, else the interpreter
};

struct QxResult {
  int exitCode = -1;
  std::string out;
};

class QxRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  void Write(const std::string& rel, const std::string& bytes) const;
  std::string Read(const std::string& rel) const;  // "" if missing
  // Host names are compared without regard to case, as DOS does.
  bool Exists(const std::string& rel) const;
  // The host path of rel matched without regard to case; empty if none.
  std::string Found(const std::string& rel) const;
  // A recorder copy named name in tools/ (host name, e.g. "pkunzip").
  void Tool(const std::string& name) const;
  // QX.CFG beside qx; lines joined with CR LF.
  void Config(const std::vector<std::string>& lines) const;
  // Runs qx in work/ with the words as its command line.
  QxResult Qx(const std::vector<std::string>& words, const std::map<std::string, std::string>& env = {},
              const std::string& extraPath = "") const;
  std::vector<ToolRecord> Log() const;

  std::string root_;
};

// True when the host program exists along the usual directories.
bool HostProgram(const std::string& name);
