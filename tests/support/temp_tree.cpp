// The temporary drive D: of the tests.
#include "tests/support/temp_tree.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "dos/names/drive_table.h"
#include "dos/names/drives.h"

TempTree::TempTree(const std::string& prefix) {
  std::string tmpl = "/tmp/" + prefix + "XXXXXX";
  if (char* dir = mkdtemp(tmpl.data())) root_ = dir;
}

TempTree::~TempTree() {
  if (root_.empty()) return;
  std::string cmd = "chmod -R u+w '" + root_ + "' && rm -rf '" + root_ + "'";
  (void)!system(cmd.c_str());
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

void DriveTest::SetUp() {
  std::string spec = "D=" + d_.root() + ";E=" + e_.root() + ",nolfn";
  setenv("DOSDRIVES", spec.c_str(), 1);
  dos::ReloadDriveTable();
  ASSERT_EQ(dos::SetCurrentDrive(3), 0);
}

void DriveTest::TearDown() {
  unsetenv("DOSDRIVES");
  dos::ReloadDriveTable();
}

bool UserXattrsSupported(const std::string& dir) {
  std::string probe = dir + "/.xattr-probe";
  { std::ofstream(probe) << "x"; }
  bool ok = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
  unlink(probe.c_str());
  return ok;
}
