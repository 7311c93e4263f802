// Temporary host trees for the exec, launcher and interpreter tests: one
// directory per test binary, mapped as drive D: through DOSDRIVES before the
// DOS layer starts.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_tree.h"

namespace testtree {

inline std::string& Root() {
  static std::string root;
  return root;
}

inline void RemoveAll() { testsupport::RemoveTree(Root()); }

// Creates the tree and maps D: to it. Call before any DOS service. A process
// that ends by exit() before main removes the tree (a death test's child,
// which runs main again) removes its own tree; forked children leave their
// parent's alone.
inline void Init() {
  Root() = testsupport::MakeTempDir("qe");
  setenv("DOSDRIVES", ("D=" + Root()).c_str(), 1);
  static pid_t maker = getpid();
  maker = getpid();
  atexit([] {
    if (getpid() == maker) RemoveAll();
  });
}

inline std::string Host(const std::string& rel) { return Root() + "/" + rel; }

inline void MakeDir(const std::string& rel) {
  std::string path = Root();
  std::stringstream ss(rel);
  std::string part;
  while (std::getline(ss, part, '/')) {
    path += "/" + part;
    mkdir(path.c_str(), 0755);
  }
}

inline void WriteFile(const std::string& rel, const std::string& content, mode_t mode = 0644) {
  std::string path = Host(rel);
  std::ofstream(path, std::ios::binary) << content;
  chmod(path.c_str(), mode);
}

inline std::string ReadFile(const std::string& rel) {
  std::ifstream in(Host(rel), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline bool Exists(const std::string& rel) {
  struct stat st;
  return stat(Host(rel).c_str(), &st) == 0;
}

// Copies a host program into the tree (executable).
inline void CopyProgram(const std::string& from, const std::string& rel) {
  std::ifstream in(from, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  WriteFile(rel, ss.str(), 0755);
}

// The lines of a recording log that start with prefix.
inline std::vector<std::string> LogLines(const std::string& rel, const std::string& prefix) {
  std::vector<std::string> out;
  std::stringstream ss(ReadFile(rel));
  std::string line;
  while (std::getline(ss, line))
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

}  // namespace testtree
