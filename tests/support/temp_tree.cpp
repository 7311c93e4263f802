// The temporary drive D: of the tests.
#include "tests/support/temp_tree.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string MakeTempDir(const std::string& prefix) {
  std::string tmpl = "/tmp/" + prefix + "XXXXXX";
  return mkdtemp(tmpl.data()) ? tmpl : "";
}

namespace {

void OpenUp(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.symlink_status(ec).type() == std::filesystem::file_type::directory) OpenUp(entry.path());
}

}  // namespace

void RemoveTree(const std::string& root) {
  if (root.empty()) return;
  std::error_code ec;
  if (std::filesystem::symlink_status(root, ec).type() == std::filesystem::file_type::directory) OpenUp(root);
  std::filesystem::remove_all(root, ec);
}

}  // namespace testsupport

TempTree::TempTree(const std::string& prefix) : root_(testsupport::MakeTempDir(prefix)) {}

TempTree::~TempTree() {
  if (!keep_) testsupport::RemoveTree(root_);
}

void TempTree::WriteFile(const std::string& rel, const std::string& content, int mode) const {
  std::string p = Path(rel);
  {
    std::ofstream out(p, std::ios::binary);
    out << content;
  }
  chmod(p.c_str(), static_cast<mode_t>(mode));
}

void TempTree::MakeDir(const std::string& rel) const { mkdir(Path(rel).c_str(), 0755); }

bool TempTree::Exists(const std::string& rel) const {
  struct stat st;
  return lstat(Path(rel).c_str(), &st) == 0;
}

std::string TempTree::Read(const std::string& rel) const {
  std::ifstream in(Path(rel), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool UserXattrsSupported(const std::string& dir) {
  std::string probe = dir + "/.xattr-probe";
  { std::ofstream(probe) << "x"; }
  bool ok = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
  unlink(probe.c_str());
  return ok;
}
